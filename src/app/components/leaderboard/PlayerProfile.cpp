/*
 * Shows a player's photo and text. The constructor takes what the library symbol offers and makes
 * the missing text pieces, then swaps the marked photo place for an ImageContainer. Name, country
 * and biography share one HTML field, which is why their order matters; the country step also
 * measures the text so far. The photo is framed by the image size set beforehand and cut by the
 * mask where there is one.
 */
#include "app/components/leaderboard/PlayerProfile.h"
#include "art/Library.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "toolkit/components/image/ImageContainer.h"
#include "toolkit/components/image/ImageUtils.h"
#include "toolkit/components/scroller/Scroller.h"

#include <cmath>

namespace fenmark {

namespace {
constexpr double PHOTO_FADE_SEC = 0.2;
const QString IMAGE_CONTAINER = QStringLiteral("imageContainer");
} // namespace

PlayerProfile::PlayerProfile() {
    Library::instance().build(QStringLiteral("PlayerProfile"), *this);
    profileTextMC_ = child<rt::MovieClip>(QStringLiteral("profileTextMC"));
    if (!profileTextMC_) {
        profileTextMC_ = std::make_shared<rt::MovieClip>();
        profileTextMC_->setName(QStringLiteral("profileTextMC"));
        addChild(profileTextMC_);
    }
    profileText_ = profileTextMC_->child<rt::TextField>(QStringLiteral("profileText"));
    if (!profileText_) {
        profileText_ = std::make_shared<rt::TextField>();
        profileText_->setName(QStringLiteral("profileText"));
        profileText_->setMultiline(true);
        profileText_->setWordWrap(true);
        profileTextMC_->addChild(profileText_);
    }
    profileText_->setSelectable(false);
    profileText_->setAutoSize(rt::TextFieldAutoSize::LEFT);
    // May be null; setPlayerPhoto then leaves the photo unmasked.
    mcMask_ = child<rt::MovieClip>(QStringLiteral("mcMask"));
    // The art marks the photo's place; the working container takes it.
    imageContainer_ = std::make_shared<ImageContainer>();
    imageContainer_->setName(IMAGE_CONTAINER);
    if (auto slot = getChildByName(IMAGE_CONTAINER)) {
        imageContainer_->setPosition(slot->x(), slot->y());
        // The index is read before the slot is taken out, and the container goes in at the same
        // one, so it keeps the slot's place in the drawing order.
        const int at = getChildIndex(slot.get());
        removeChild(slot.get());
        addChildAt(imageContainer_, at);
    } else {
        addChild(imageContainer_);
    }
}

PlayerProfile::~PlayerProfile() = default;

void PlayerProfile::append(const QString& html) { profileText_->setHtmlText(profileText_->htmlText() + html); }

// Replaces the whole text, so a country and biography already shown are gone and have to be
// written again.
void PlayerProfile::setPlayerName(const QString& v) {
    _playerName = v;
    profileText_->setHtmlText(QStringLiteral("<p><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
                                  .arg(QString::number(_nameTextSize), _textColor, rt::html::escape(v)));
}

void PlayerProfile::setPlayerCountry(const QString& v) {
    _playerCountry = v;
    append(QStringLiteral("<p><b><font size=\"%1\" color=\"%2\">%3</font></b></p>")
               .arg(QString::number(_bioTextSize), _textColor, rt::html::escape(v)));
    // Covers name and country only, as the biography comes later. The check keeps NaN and infinity
    // out of the int cast, which is undefined for them; 57.6 gives 57.
    const double h = profileText_->height();
    _textHeight = std::isfinite(h) ? int(h) : 0;
}

void PlayerProfile::setPlayerBiography(const QString& v) {
    _playerBiography = v;
    append(QStringLiteral("<br><p><font size=\"%1\" color=\"%2\">%3</font></p>")
               .arg(QString::number(_bioTextSize), _textColor, rt::html::escape(v)));
}

void PlayerProfile::setPlayerPhoto(const QString& url) {
    _playerPhoto = url;
    // Width and height are read now and start at 0, so setImageWidth and setImageHeight have to
    // come before this call; later changes to them wait for the next photo.
    imageContainer_->setFrameWidth(_imageWidth);
    imageContainer_->setFrameHeight(_imageHeight);
    imageContainer_->setFadeTime(PHOTO_FADE_SEC);
    imageContainer_->setFitMethod(ImageUtils::METHOD_FILL);
    imageContainer_->setSource(url);
    if (mcMask_) {
        // A fill overflows the frame on one side; the mask cuts it back.
        mcMask_->setPosition(imageContainer_->x(), imageContainer_->y());
        mcMask_->setWidth(_imageWidth);
        mcMask_->setHeight(_imageHeight);
        imageContainer_->setMask(mcMask_);
    }
}

void PlayerProfile::setCurrentPosition(const QString& v) {
    _currentPosition = v;
    setProp(QStringLiteral("currentPosition"), v);
}

} // namespace fenmark
