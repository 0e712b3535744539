#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/text/StyledText.h"

#include <memory>
#include <vector>

class QTextLayout;

namespace rt {

struct TextFieldAutoSize {
    static inline const QString NONE = QStringLiteral("none");
    static inline const QString LEFT = QStringLiteral("left");
    static inline const QString RIGHT = QStringLiteral("right");
    static inline const QString CENTER = QStringLiteral("center");
};

struct TextFieldType {
    static inline const QString DYNAMIC = QStringLiteral("dynamic");
    static inline const QString INPUT = QStringLiteral("input");
};

// A box of styled text. Its width and height are the box (setting them resizes, never scales); auto-size
// fits the box to the text with a 2-pixel gutter on each side. Line breaks are '\n'.
class TextField : public InteractiveObject {
public:
    TextField();
    ~TextField() override;
    QString className() const override { return QStringLiteral("TextField"); }

    // Content. Setting `text` gives it the default format; `htmlText` starts from the default format.
    QString text() const { return content_.text(); }
    void setText(const QString& t);
    QString htmlText() const;
    void setHtmlText(const QString& html);
    // Appended text takes the default format.
    void appendText(const QString& t);
    int length() const { return content_.length(); }
    const StyledText& styledText() const { return content_; }

    // Formats. The default format always has every field set; setting it overlays the fields given.
    TextFormat defaultTextFormat() const { return default_; }
    void setDefaultTextFormat(const TextFormat& f);
    // begin -1: the whole text; end -1: the one character at begin.
    void setTextFormat(const TextFormat& f, int beginIndex = -1, int endIndex = -1);
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;
    quint32 textColor() const;
    void setTextColor(quint32 rgb);

    // The box.
    double width() const override;
    double height() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    double boxWidth() const { return boxW_; }
    double boxHeight() const { return boxH_; }

    QString autoSize() const { return autoSize_; }
    void setAutoSize(const QString& mode); // an unknown mode is ignored
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; looksChanged(); }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool condenseWhite() const { return condenseWhite_; }
    void setCondenseWhite(bool v) { condenseWhite_ = v; }

    // Laid-out text, without the gutter.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;

    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    QString antiAliasType() const { return antiAliasType_; }
    void setAntiAliasType(const QString& v) { antiAliasType_ = v; }
    QString type() const { return type_; }
    void setType(const QString& v) { type_ = v; }
    int maxChars() const { return maxChars_; }
    void setMaxChars(int v) { maxChars_ = v < 0 ? 0 : v; }
    bool border() const { return border_; }
    void setBorder(bool v) { border_ = v; looksChanged(); }
    quint32 borderColor() const { return borderColor_; }
    void setBorderColor(quint32 c) { borderColor_ = c & 0xFFFFFF; looksChanged(); }
    bool background() const { return background_; }
    void setBackground(bool v) { background_ = v; looksChanged(); }
    quint32 backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(quint32 c) { backgroundColor_ = c & 0xFFFFFF; looksChanged(); }

    QRectF contentBounds() const override { return QRectF(0, 0, boxW_, boxH_); }
    void paint(RenderContext& ctx) const override;
    bool hitsContent(const QPointF& local) const override { return contentBounds().contains(local); }
    QString describe() const override;

    static constexpr double GUTTER = 2;

private:
    struct Paragraph;
    struct Layout;
    void changed();
    void looksChanged();
    void applyAutoSize();
    const Layout& layout() const;
    std::unique_ptr<Layout> build(const ColorTransform* tint) const;

    StyledText content_;
    TextFormat default_;
    double boxW_ = 100, boxH_ = 100;
    QString autoSize_ = TextFieldAutoSize::NONE;
    bool multiline_ = false, wordWrap_ = false, condenseWhite_ = false;
    bool selectable_ = true, embedFonts_ = false;
    QString antiAliasType_ = QStringLiteral("normal");
    QString type_ = TextFieldType::DYNAMIC;
    int maxChars_ = 0;
    bool border_ = false, background_ = false;
    quint32 borderColor_ = 0x000000, backgroundColor_ = 0xFFFFFF;

    mutable std::shared_ptr<const Layout> layout_; // may be shared with fields showing the same
    mutable std::unique_ptr<Layout> tinted_; // the last colour-transformed drawing
    mutable ColorTransform tintKey_;
};

using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace rt
