/*
 * Registers the bundled font files with Qt once per process and builds a QFont of their family
 * from a TextFormat. The getters and font() go through ensureLoaded(), which fills the family name
 * and directory kept in shared variables. Until a GUI application exists they answer with the
 * preset family name and an empty directory, and a later call tries again.
 */
#include "platform/text/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

namespace rt {

namespace {
bool loaded = false;
QString familyName = QStringLiteral("DejaVu Sans");
QString fontDir;

// The presence of DejaVuSans.ttf decides, and the build-time folder wins over the one beside the
// executable.
QString findDirectory() {
    QStringList candidates;
#ifdef FENMARK_ASSETS_DIR
    candidates << QStringLiteral(FENMARK_ASSETS_DIR "/fonts");
#endif
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/assets/fonts");
    for (const QString& c : candidates)
        if (QFileInfo::exists(c + QStringLiteral("/DejaVuSans.ttf")))
            return c;
    return {};
}
} // namespace

void Fonts::ensureLoaded() {
    // Leaves loaded false, so a call that comes before the GUI application does not block a later
    // one.
    if (loaded || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Set before the search, so a missing folder is searched for and warned about once.
    loaded = true;
    fontDir = findDirectory();
    if (fontDir.isEmpty()) {
        qWarning("fonts: bundled DejaVu fonts not found; using the system's");
        return;
    }
    const QStringList files = QDir(fontDir).entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        int id = QFontDatabase::addApplicationFont(fontDir + '/' + f);
        if (id < 0) {
            qWarning("fonts: cannot load %s", qPrintable(f));
            continue;
        }
        if (f == QLatin1String("DejaVuSans.ttf")) {
            const QStringList fams = QFontDatabase::applicationFontFamilies(id);
            if (!fams.isEmpty())
                familyName = fams.first();
        }
    }
}

QString Fonts::family() {
    ensureLoaded();
    return familyName;
}

QString Fonts::directory() {
    ensureLoaded();
    return fontDir;
}

QFont Fonts::font(const TextFormat& f) {
    QFont font(family());
    double size = f.size.value_or(12);
    if (!std::isfinite(size))
        size = 12;
    // 12.5 becomes 13 and 0 becomes 1, since Qt refuses pixel sizes below 1.
    font.setPixelSize(std::clamp(int(std::lround(size)), 1, 1000));
    font.setBold(f.bold.value_or(false));
    font.setItalic(f.italic.value_or(false));
    font.setUnderline(f.underline.value_or(false));
    double ls = f.letterSpacing.value_or(0);
    if (std::isfinite(ls) && ls != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, ls);
    font.setKerning(f.kerning.value_or(false));
    // Unhinted outlines: the same advances on every machine and every screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace rt
