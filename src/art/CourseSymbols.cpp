#include "art/CoursePictures.h"
#include "art/ArtParts.h"
#include "art/Library.h"
#include "art/Palette.h"
#include "platform/text/TextField.h"

namespace fenmark {

namespace {

using art::namedClip;
using art::addPagePanels;
using art::textField;


// The picture's slot and mask and the body text, inside the page's content clip.
void addContent(rt::MovieClip& page, double w) {
    auto content = namedClip(QStringLiteral("content"));
    auto slot = namedClip(QStringLiteral("imageContainer"));
    content->addChild(slot);
    auto mask = namedClip(QStringLiteral("mcMask"));
    mask->graphics().beginFill(palette::GREEN);
    mask->graphics().drawRect(0, 0, 100, 100);
    mask->graphics().endFill();
    mask->setVisible(false);
    content->addChild(mask);
    content->addChild(textField(QStringLiteral("bodyText"), 18, palette::INK, w - 20, 40));
    page.addChild(content);
}

// The overview page of the course.
void buildCourseArticle(rt::MovieClip& page) {
    const double w = Library::screenWidth() - 10;
    addPagePanels(page, w);
    auto title = textField(QStringLiteral("titleText"), 22, palette::INK, w - 30, 40);
    title->setX(16);
    page.addChild(title);
    addContent(page, w);
}

// A play button: a gold disc with a white triangle.
void buildPlayButton(rt::MovieClip& b) {
    auto& g = b.graphics();
    g.beginFill(palette::GOLD);
    g.drawCircle(22, 22, 21);
    g.endFill();
    g.beginFill(palette::WHITE);
    g.moveTo(16, 11);
    g.lineTo(34, 22);
    g.lineTo(16, 33);
    g.lineTo(16, 11);
    g.endFill();
}

// The button to the hole's story: a green pill with its label.
void buildInfoButton(rt::MovieClip& b) {
    auto& g = b.graphics();
    g.beginFill(palette::GREEN);
    g.drawRoundRect(0, 0, 180, 40, 40);
    g.endFill();
    g.beginFill(palette::GOLD);
    g.drawCircle(20, 20, 12);
    g.endFill();
    auto label = textField(QStringLiteral("label"), 16, palette::WHITE, 130, 24);
    label->setWordWrap(false);
    label->setAutoSize(rt::TextFieldAutoSize::LEFT);
    label->setText(QStringLiteral("About the hole"));
    label->setPosition(38, (40 - label->height()) / 2);
    b.addChild(label);
    auto i = textField(QStringLiteral("i"), 16, palette::GREEN_DARK, 24, 24);
    i->setWordWrap(false);
    i->setHtmlText(QStringLiteral("<b>i</b>"));
    i->setAutoSize(rt::TextFieldAutoSize::CENTER);
    i->setPosition(20 - i->width() / 2, 20 - i->height() / 2);
    b.addChild(i);
}

// The page of a hole's statistics and of its story: the course page with a video button on the
// title band and a button to the story at its foot.
void buildCourseHoleStats(rt::MovieClip& page) {
    const double w = Library::screenWidth() - 10;
    addPagePanels(page, w);
    auto title = textField(QStringLiteral("titleText"), 20, palette::INK, w - 90, 40);
    title->setX(16);
    page.addChild(title);
    addContent(page, w);
    auto video = namedClip(QStringLiteral("videoButton"));
    buildPlayButton(*video);
    video->setPosition(w - 54, 8);
    page.addChild(video);
    auto info = namedClip(QStringLiteral("infoBtn"));
    buildInfoButton(*info);
    info->setPosition(w - 190, 340);
    page.addChild(info);
}

// One statistic line: the label, the count and the bar's place, over a faint rule.
void buildCourseHoleStatsSegment(rt::MovieClip& line) {
    constexpr double W = 440;
    auto rule = namedClip(QStringLiteral("rule"));
    rule->graphics().beginFill(palette::GREY_LIGHT);
    rule->graphics().drawRect(0, 27, W, 1);
    rule->graphics().endFill();
    line.addChild(rule);
    auto label = textField(QStringLiteral("labelText"), 16, 0x666666, 150, 26);
    label->setWordWrap(false);
    line.addChild(label);
    auto value = textField(QStringLiteral("valueText"), 16, 0x666666, 50, 26);
    value->setWordWrap(false);
    value->setX(150);
    line.addChild(value);
    // Where the bar sits; the line puts its working bar in this place.
    auto slot = namedClip(QStringLiteral("scaleBar"));
    slot->setPosition(212, 6);
    line.addChild(slot);
}

// The organiser's page: a green panel with the organiser's crest and name above the link rows.
void buildDravellPage(rt::MovieClip& page) {
    const double w = Library::screenWidth() - 10;
    auto bg = namedClip(QStringLiteral("bg"));
    bg->graphics().beginGradientFill(palette::GREEN, palette::GREEN_DARK);
    bg->graphics().drawRect(0, 0, w, 600);
    bg->graphics().endFill();
    page.addChild(bg);

    auto crest = namedClip(QStringLiteral("crest"));
    auto& g = crest->graphics();
    g.beginFill(palette::GOLD);
    g.moveTo(0, 0);
    g.lineTo(80, 0);
    g.lineTo(80, 56);
    g.lineTo(40, 96);
    g.lineTo(0, 56);
    g.lineTo(0, 0);
    g.endFill();
    g.beginFill(palette::GREEN_DARK);
    g.moveTo(8, 8);
    g.lineTo(72, 8);
    g.lineTo(72, 52);
    g.lineTo(40, 85);
    g.lineTo(8, 52);
    g.lineTo(8, 8);
    g.endFill();
    auto letter = textField(QStringLiteral("letter"), 40, palette::GOLD_LIGHT, 80, 60);
    letter->setWordWrap(false);
    letter->setHtmlText(QStringLiteral("<p align=\"center\"><b>D</b></p>"));
    letter->setPosition(0, 14);
    crest->addChild(letter);
    crest->setPosition((w - 80) / 2, 18);
    page.addChild(crest);

    auto name = textField(QStringLiteral("titleText"), 26, palette::WHITE, w, 40);
    name->setHtmlText(QStringLiteral("<p align=\"center\"><b>The Dravell</b></p>"));
    name->setY(124);
    page.addChild(name);
    auto line = textField(QStringLiteral("subTitleText"), 16, palette::GOLD_LIGHT, w, 50);
    line->setHtmlText(QStringLiteral("<p align=\"center\">Organisers of The Fenmark since the first ball was struck</p>"));
    line->setY(166);
    page.addChild(line);
}

} // namespace

void registerCourseSymbols(Library& lib) {
    lib.registerSymbol(QStringLiteral("CourseArticle"), buildCourseArticle);
    lib.registerSymbol(QStringLiteral("CourseHoleStats"), buildCourseHoleStats);
    lib.registerSymbol(QStringLiteral("CourseHoleStatsSegment"), buildCourseHoleStatsSegment);
    lib.registerSymbol(QStringLiteral("course_dravell_page"), buildDravellPage);

    lib.registerBitmap(QStringLiteral("ArielShot"), [] { return course_pictures::courseAerial(); });
    for (int n = 1; n <= 18; ++n)
        lib.registerBitmap(QStringLiteral("Hole%1").arg(n), [n] { return course_pictures::holePicture(n); });
    const char* logos[] = {"logo_ostrel", "logo_dravell", "logo_facebook", "logo_twitter"};
    for (int i = 0; i < 4; ++i)
        lib.registerBitmap(QString::fromLatin1(logos[i]), [i] { return course_pictures::linkLogo(i); });
    lib.registerBitmap(QStringLiteral("logos_patrons"), [] { return course_pictures::patronsStrip(); });
}

} // namespace fenmark
