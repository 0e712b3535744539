/*
 * Shows styled text in a box. Edits change the content first and then call changed(), which drops
 * the old layouts, refits an auto-sized box and reports the change. Measuring and painting go
 * through layout(), which takes lines from a cache shared between fields or has build() make them.
 * Under a colour transform, painting keeps a second layout of its own, because the colours are
 * stored in the text layouts.
 */
#include "platform/text/TextField.h"
#include "platform/text/Fonts.h"
#include "platform/text/HtmlText.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace rt {

// Lines are laid out from x = 0, and paint() adds margins, indent and alignment. That is why a
// field without wrapping can change its width and keep its layout.
struct TextField::Paragraph {
    std::unique_ptr<QTextLayout> layout;
    QString align;
    double leftEdge = 0; // gutter, margin and block indent
    double rightMargin = 0;
    double indent = 0;
};

// Fields may share one of these through pointers to const, so it must hold nothing that depends on
// a field beyond what the cache key covers.
struct TextField::Layout {
    std::vector<Paragraph> paras;
    double textW = 0;   // widest line
    double neededW = 0; // widest line with its margins and indent
    double textH = 0;
    int lines = 0;
    double wrapWidth = -1; // the box width a wrapped layout was made for
};

namespace {

QString normalizeBreaks(QString t) {
    // Pairs go first: replacing the lone '\r' earlier would turn each "\r\n" into two breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

bool sameTransform(const ColorTransform& a, const ColorTransform& b) {
    return a.redMultiplier == b.redMultiplier && a.greenMultiplier == b.greenMultiplier &&
           a.blueMultiplier == b.blueMultiplier && a.alphaMultiplier == b.alphaMultiplier &&
           a.redOffset == b.redOffset && a.greenOffset == b.greenOffset && a.blueOffset == b.blueOffset &&
           a.alphaOffset == b.alphaOffset;
}

// Unset, NaN and infinite values all give the fallback, which keeps them out of the line positions
// and measured sizes.
double finiteOr(std::optional<double> v, double fallback = 0) {
    return v && std::isfinite(*v) ? *v : fallback;
}

} // namespace

TextField::TextField() : default_(TextFormat::defaults()) { Fonts::ensureLoaded(); }

TextField::~TextField() = default;

// ---- content ----

void TextField::setText(const QString& t) {
    content_.clear();
    content_.append(normalizeBreaks(t), default_);
    changed();
}

QString TextField::htmlText() const { return html::generate(content_); }

void TextField::setHtmlText(const QString& h) {
    content_ = html::parse(h, default_, condenseWhite_);
    changed();
}

void TextField::appendText(const QString& t) {
    if (t.isEmpty())
        return;
    content_.append(normalizeBreaks(t), default_);
    changed();
}

// Text already present keeps the formats in its runs, so no new layout or redraw is asked for.
void TextField::setDefaultTextFormat(const TextFormat& f) { default_.overlay(f); }

void TextField::looksChanged() { damageFrom(this); }

void TextField::setTextFormat(const TextFormat& f, int beginIndex, int endIndex) {
    int b = beginIndex < 0 ? 0 : beginIndex;
    // A negative begin selects the whole text whatever the end is. Begin 3 with end -1 gives [3,
    // 4).
    int e = beginIndex < 0 ? content_.length() : (endIndex < 0 ? beginIndex + 1 : endIndex);
    if (b >= e || b >= content_.length())
        return;
    content_.apply(f, b, e);
    changed();
}

TextFormat TextField::getTextFormat(int beginIndex, int endIndex) const {
    int b = beginIndex < 0 ? 0 : beginIndex;
    int e = beginIndex < 0 ? content_.length() : (endIndex < 0 ? beginIndex + 1 : endIndex);
    return content_.formatOf(b, e, default_);
}

// Mixed colours are not reported: the first character decides, or the default format when there is
// no text.
quint32 TextField::textColor() const { return content_.formatAt(0, default_).color.value_or(0); }

void TextField::setTextColor(quint32 rgb) {
    rgb &= 0xFFFFFF;
    default_.color = rgb;
    if (!content_.isEmpty()) {
        TextFormat f;
        f.color = rgb;
        content_.apply(f, 0, content_.length());
    }
    changed();
}

// ---- box ----

double TextField::width() const { return DisplayObject::width(); }
double TextField::height() const { return DisplayObject::height(); }

void TextField::setWidth(double w) {
    if (!std::isfinite(w))
        return;
    touched(WIDTH);
    double s = std::abs(scaleX());
    // The width given includes the scale, while the box is kept without it: 200 at a scale of 2
    // makes a box of 100. At scale 0 the value is taken as it is, which avoids dividing by zero.
    boxW_ = std::max(0.0, s > 0 ? w / s : w);
    // A new width breaks the lines anew and so changes the height. The layout need not be dropped,
    // since layout() compares its wrap width with the box.
    if (wordWrap_ && autoSize_ != TextFieldAutoSize::NONE)
        applyAutoSize();
    contentChanged();
}

void TextField::setHeight(double h) {
    if (!std::isfinite(h))
        return;
    touched(HEIGHT);
    double s = std::abs(scaleY());
    boxH_ = std::max(0.0, s > 0 ? h / s : h);
    contentChanged();
}

void TextField::setAutoSize(const QString& mode) {
    QString m = mode.toLower();
    if (m != TextFieldAutoSize::NONE && m != TextFieldAutoSize::LEFT && m != TextFieldAutoSize::RIGHT &&
        m != TextFieldAutoSize::CENTER)
        return;
    autoSize_ = m;
    applyAutoSize();
    contentChanged();
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_)
        return;
    wordWrap_ = v;
    changed();
}

void TextField::changed() {
    // Both layouts must go before applyAutoSize(), which measures the text at once. The tinted one
    // has no check of its own against the content, so a kept one would go on drawing the old text.
    layout_.reset();
    tinted_.reset();
    applyAutoSize();
    contentChanged();
}

void TextField::applyAutoSize() {
    if (autoSize_ == TextFieldAutoSize::NONE)
        return;
    const Layout& l = layout();
    boxH_ = l.textH + 2 * GUTTER;
    if (wordWrap_)
        return; // a wrapping field keeps its width and grows downwards
    double newW = l.neededW + 2 * GUTTER;
    // Shrinking the box from 100 to 60 at scale 1 gives a shift of 40. Right mode moves x by 40 to
    // hold the right edge, centre mode by 20 to hold the middle. The scale is included because x
    // lies outside it.
    double shift = (boxW_ - newW) * scaleX();
    boxW_ = newW;
    double dx = autoSize_ == TextFieldAutoSize::RIGHT ? shift : autoSize_ == TextFieldAutoSize::CENTER ? shift / 2 : 0;
    if (dx != 0) {
        // The runtime moves the field itself; that is not a direct set that would stop a tween of x.
        quint32 mask = tweenMask();
        setTweenMask(mask & ~quint32(X));
        setX(x() + dx);
        setTweenMask(mask);
    }
}

// ---- layout ----

namespace {

// Laid-out texts shared by fields that show the same text in the same formats and box (the columns
// of flattened rows are built again whenever a row comes near the screen, and repeat from row to row).
// It holds the names of a few hundred rows, so a list scrolled back over lays none of them out again.
template <class Layout> class LayoutCache {
public:
    // Holds what build() reads from the field for an untinted layout. Any further input to build()
    // has to be added here, or fields could be handed a layout made for other settings.
    struct Key {
        QString text;
        std::vector<TextRun> runs;
        TextFormat format;
        double wrapWidth;
        bool operator==(const Key&) const = default;
    };
    std::shared_ptr<const Layout> find(const Key& key, size_t hash) {
        // The hash only spares most of the full comparisons; the key decides, so a collision does
        // no harm.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].hash == hash && entries_[i].key == key) {
                // A hit swaps places with the entry before it, so from then on it is found at
                // next(i); at index 0 it stays put.
                std::swap(entries_[i], entries_[next(i)]); // a hit moves towards the front
                return entries_[next(i)].layout;
            }
        return nullptr;
    }
    void add(Key key, size_t hash, std::shared_ptr<const Layout> layout) {
        // With all 320 slots filled, new entries overwrite slot 0, then slot 1, and so on round. A
        // field still using a replaced layout keeps it alive through its shared pointer.
        if (entries_.size() < kSize)
            entries_.push_back({std::move(key), hash, std::move(layout)});
        else
            entries_[(evict_++) % kSize] = {std::move(key), hash, std::move(layout)};
    }

private:
    static constexpr size_t kSize = 320;
    static size_t next(size_t i) { return i > 0 ? i - 1 : 0; }
    struct Entry {
        Key key;
        size_t hash;
        std::shared_ptr<const Layout> layout;
    };
    std::vector<Entry> entries_;
    size_t evict_ = 0;
};

} // namespace

const TextField::Layout& TextField::layout() const {
    // Only a wrapped layout depends on the box width. Other changes reach this point through
    // changed(), which has already dropped the layout.
    if (layout_ && !(wordWrap_ && layout_->wrapWidth != boxW_))
        return *layout_;
    // One cache per thread, so no lock is needed and no QTextLayout is shared between threads.
    static thread_local LayoutCache<Layout> cache;
    // Without wrapping the width is given as -1, so fields of different widths can share one
    // layout.
    LayoutCache<Layout>::Key key{content_.text(), content_.runs(), default_, wordWrap_ ? boxW_ : -1};
    const size_t hash = qHash(key.text) ^ size_t(key.runs.size());
    layout_ = cache.find(key, hash);
    if (!layout_) {
        layout_ = build(nullptr);
        cache.add(std::move(key), hash, layout_);
    }
    return *layout_;
}

namespace {

// A word longer than this is broken anywhere: looking for its end again on every line it fills
// made wrapping quadratic in the word's length.
constexpr int LONG_WORD = 1000;

bool hasLongWord(const QString& s, int from, int to) {
    int word = 0;
    for (int i = from; i < to; ++i) {
        if (s[i].isSpace()) {
            // The count starts again at each space, so 1000 characters in a row still pass and the
            // 1001st makes the word long.
            word = 0;
        } else if (++word > LONG_WORD) {
            return true;
        }
    }
    return false;
}

} // namespace

// Goes through the content paragraph by paragraph, with y running on from one to the next. A tint
// changes the colour of each run but not the line breaks or sizes.
std::unique_ptr<TextField::Layout> TextField::build(const ColorTransform* tint) const {
    auto out = std::make_unique<Layout>();
    out->wrapWidth = wordWrap_ ? boxW_ : -1;
    const QString& s = content_.text();
    if (s.isEmpty())
        return out;
    const auto& runs = content_.runs();
    // Runs and paragraphs are walked together once, so many paragraphs with many runs stay linear.
    size_t runIdx = 0;
    int runStart = 0;
    double y = GUTTER;
    double pendingLeading = 0;
    bool firstLine = true;
    int pos = 0;
    for (;;) {
        int end = int(s.indexOf(QChar('\n'), pos));
        if (end < 0)
            end = int(s.size());
        // Moves to the run holding the paragraph's first character. With runs of 3 and 4 and a
        // paragraph starting at 5, the first run is passed and runStart becomes 3. The last run is
        // never passed, so an empty paragraph after a final '\n' takes its format.
        while (runIdx + 1 < runs.size() && runStart + runs[runIdx].length <= pos) {
            runStart += runs[runIdx].length;
            ++runIdx;
        }
        const TextFormat& pf = runs.empty() ? default_ : runs[runIdx].format;
        Paragraph para;
        para.align = pf.align.value_or(TextFormatAlign::LEFT);
        para.leftEdge = GUTTER + finiteOr(pf.leftMargin) + finiteOr(pf.blockIndent);
        para.rightMargin = finiteOr(pf.rightMargin);
        para.indent = finiteOr(pf.indent);
        double leading = finiteOr(pf.leading);

        // An empty paragraph gets no format ranges, so this font alone gives its line a height.
        para.layout = std::make_unique<QTextLayout>(s.mid(pos, end - pos), Fonts::font(pf));
        QList<QTextLayout::FormatRange> ranges;
        // Uses its own index and leaves runIdx alone, because a run may reach into the next
        // paragraph and be needed again there.
        for (size_t ri = runIdx, rPos = size_t(runStart); ri < runs.size() && int(rPos) < end; ++ri) {
            const TextRun& r = runs[ri];
            int a = std::max(int(rPos), pos), b = std::min(int(rPos) + r.length, end);
            rPos += size_t(r.length);
            if (a >= b)
                continue;
            QTextLayout::FormatRange fr;
            fr.start = a - pos;
            fr.length = b - a;
            fr.format.setFont(Fonts::font(r.format));
            QColor c = QColor::fromRgb(QRgb(r.format.color.value_or(0) | 0xFF000000u));
            fr.format.setForeground(tint ? tint->apply(c) : c);
            ranges.append(fr);
        }
        para.layout->setFormats(ranges);
        QTextOption opt;
        opt.setUseDesignMetrics(true);
        QTextOption::WrapMode wrap = QTextOption::NoWrap;
        // One long word switches the whole paragraph to breaking anywhere, its short words
        // included.
        if (wordWrap_)
            wrap = hasLongWord(s, pos, end) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
        opt.setWrapMode(wrap);
        // Qt is asked only to justify. Right and centre are offsets added in paint(), which keeps
        // the box width out of unwrapped layouts.
        opt.setAlignment(wordWrap_ && para.align == TextFormatAlign::JUSTIFY ? Qt::AlignJustify : Qt::AlignLeft);
        para.layout->setTextOption(opt);

        double avail = boxW_ - para.leftEdge - GUTTER - para.rightMargin;
        para.layout->beginLayout();
        for (int i = 0;; ++i) {
            QTextLine line = para.layout->createLine();
            if (!line.isValid())
                break;
            double ind = i == 0 ? para.indent : 0;
            // The floor of 1 keeps the width positive when margins use up the box; the huge width
            // keeps an unwrapped paragraph on one line.
            line.setLineWidth(wordWrap_ ? std::max(1.0, avail - ind) : 1e7);
            // Leading goes in before the next line, not after the current one, so none trails the
            // last line. Three lines of 14 with leading 2 give a text height of 46.
            if (!firstLine)
                y += pendingLeading;
            line.setPosition(QPointF(0, y));
            y += line.height();
            pendingLeading = leading;
            firstLine = false;
            double nat = line.naturalTextWidth();
            out->textW = std::max(out->textW, nat);
            // leftEdge already contains one gutter, taken off here because applyAutoSize() adds
            // both. A line of 50 with a left margin of 10 needs 60 and gets a box of 64.
            out->neededW = std::max(out->neededW, nat + ind + para.leftEdge - GUTTER + para.rightMargin);
            ++out->lines;
        }
        para.layout->endLayout();
        out->paras.push_back(std::move(para));
        // A text ending in '\n' comes round once more with pos at its length and gains an empty
        // last paragraph.
        if (end >= s.size())
            break;
        pos = end + 1;
    }
    out->textH = y - GUTTER;
    return out;
}

double TextField::textWidth() const { return layout().textW; }
double TextField::textHeight() const { return layout().textH; }
// An empty text has no laid-out lines but still counts as one.
int TextField::numLines() const { return std::max(1, layout().lines); }

// ---- drawing ----

void TextField::paint(RenderContext& ctx) const {
    QPainter& p = *ctx.painter;
    const QRectF box = contentBounds();
    if (background_)
        p.fillRect(box, ctx.color.apply(QColor::fromRgb(QRgb(backgroundColor_ | 0xFF000000u))));
    if (!content_.isEmpty() && box.width() > 0 && box.height() > 0) {
        const Layout* l = &layout();
        if (!ctx.color.isIdentity()) {
            // Checks only colour and wrap width, since changed() drops the tinted layout on edits.
            // l must come from layout() first, so that its wrap width is the current one.
            if (!tinted_ || !sameTransform(tintKey_, ctx.color) || tinted_->wrapWidth != l->wrapWidth) {
                tinted_ = build(&ctx.color);
                tintKey_ = ctx.color;
            }
            l = tinted_.get();
        }
        p.save();
        p.setClipRect(box, Qt::IntersectClip); // text beyond the box is cut off
        for (const auto& para : l->paras) {
            double avail = boxW_ - para.leftEdge - GUTTER - para.rightMargin;
            for (int i = 0; i < para.layout->lineCount(); ++i) {
                QTextLine line = para.layout->lineAt(i);
                // Lines run downwards, so the rest of this paragraph lies below the box as well.
                if (line.y() >= box.bottom())
                    break;
                double ind = i == 0 ? para.indent : 0;
                // With 96 available and a line of 60, right alignment adds 36 and centre 18. For a
                // line wider than the box this is negative, and the text starts further left and
                // is clipped.
                double room = avail - ind - line.naturalTextWidth();
                double x = para.leftEdge + ind;
                if (para.align == TextFormatAlign::RIGHT)
                    x += room;
                else if (para.align == TextFormatAlign::CENTER)
                    x += room / 2;
                // The y offset is 0 because each line already carries its own position.
                line.draw(&p, QPointF(x, 0));
            }
        }
        p.restore();
    }
    if (border_) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ctx.color.apply(QColor::fromRgb(QRgb(borderColor_ | 0xFF000000u))), 1));
        // The pen is centred on its path, so half a pixel inwards keeps the 1-pixel border inside
        // the box.
        p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        p.restore();
    }
}

QString TextField::describe() const {
    QString t = content_.text();
    // Backslashes go first, or the ones added for quotes and line breaks would be doubled too.
    t.replace('\\', QStringLiteral("\\\\")).replace('"', QStringLiteral("\\\"")).replace('\n', QStringLiteral("\\n"));
    t.replace('\t', QStringLiteral("\\t"));
    if (t.size() > 60)
        t = t.left(57) + QStringLiteral("...");
    return QStringLiteral("text=\"%1\"").arg(t);
}

} // namespace rt
