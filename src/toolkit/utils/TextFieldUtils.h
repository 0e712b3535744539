#pragma once
#include <QString>

namespace rt {
class TextField;
}

namespace fenmark {

// Makes the text of an auto-sized field fit a width (or, multi-line, a height): shrink the font,
// then drop trailing words, then trailing characters, then scale the whole field. After a cut the
// font grows back as far as the cut text allows.
class TextFieldUtils {
public:
    TextFieldUtils() = delete;

    static constexpr unsigned _TARGET_FONT_SIZE = 14;
    static constexpr unsigned _MINIMUM_FONT_SIZE = 10;

    // Throws std::invalid_argument, before touching the field, when it is not auto-sized.
    static void maxWidth(rt::TextField& field, double limit, unsigned targetSize = _TARGET_FONT_SIZE,
                         unsigned minimumSize = _MINIMUM_FONT_SIZE, bool dropWords = true,
                         bool dropCharacters = true, unsigned minimumWords = 2,
                         const QString& ellipsis = QStringLiteral("..."),
                         const QString& separator = QStringLiteral(" "));

    // The same against the laid-out height; the field must also be multi-line.
    static void maxHeight(rt::TextField& field, double limit, unsigned targetSize = _TARGET_FONT_SIZE,
                          unsigned minimumSize = _MINIMUM_FONT_SIZE, bool dropWords = true,
                          bool dropCharacters = true, unsigned minimumWords = 2,
                          const QString& ellipsis = QStringLiteral("..."),
                          const QString& separator = QStringLiteral(" "));

private:
    enum class Measure { Width, Height };
    static void fit(Measure by, rt::TextField& field, double limit, unsigned targetSize, unsigned minimumSize,
                    bool dropWords, bool dropCharacters, unsigned minimumWords, const QString& ellipsis,
                    const QString& separator);
};

} // namespace fenmark
