#pragma once
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace rt {

class DisplayObject;
class MovieClip;

// The video player framework's player: the operations through which the framework's plug-ins
// (and a hosting page) drive a player, whatever player it is.
class VideoPlayerInterface {
public:
    // The framework's own version; a plug-in built for another one is refused.
    static inline const QString FRAMEWORK_VERSION = QStringLiteral("1.0.0");

    virtual ~VideoPlayerInterface() = default;

    virtual void enableControls() = 0;
    virtual void disableControls() = 0;
    // The clip that advertising content goes into.
    virtual std::shared_ptr<MovieClip> adMC() const = 0;
    virtual double volume() const = 0;
    virtual QRectF getAdRectangle() const = 0;
    virtual std::shared_ptr<DisplayObject> video() const = 0;
    virtual double duration() const = 0;
    virtual int position() const = 0;
    virtual void setNewSource(const QString &url) = 0;
    virtual void startPlayback() = 0;
    virtual void stopPlayback() = 0;
    virtual void close() = 0;
    virtual void pausePlayback() = 0;
    virtual void resumePlayback() = 0;
    // The first argument goes to the player's diagnostic log.
    virtual void debug(const QVariantList &args) = 0;
    virtual void resizeTo(double width, double height) = 0;
    virtual std::vector<std::shared_ptr<DisplayObject>> plugins() const = 0;
    virtual QVariantMap parameters() const = 0;
    virtual double currentBitrate() const = 0;
    virtual bool fullScreen() const = 0;
    virtual bool captionsActive() const = 0;
    virtual bool hasCaptions() const = 0;
    virtual bool hasVideo() const = 0;
    virtual bool hasAudio() const = 0;
    virtual int itemCount() const = 0;
    virtual int itemsPlayed() const = 0;
    virtual int playerWidth() const = 0;
    virtual int playerHeight() const = 0;
    virtual int contentWidth() const = 0;
    virtual int contentHeight() const = 0;
    virtual QString contentTitle() const = 0;
    virtual QString contentURL() const = 0;
    virtual bool advertisingMode() const = 0;
    virtual void setAdvertisingMode(bool on) = 0;
    // A named part of the player that a plug-in may fill (null when there is none of that name).
    virtual std::shared_ptr<DisplayObject> getSpriteById(const QString &id) = 0;
    virtual void addCuePoint(const QVariantMap &cuePoint) = 0;
    virtual void pausePlayer() = 0;
    virtual void resumePlayer() = 0;
    virtual void startPlayer() = 0;
    virtual void stopPlayer() = 0;
};

} // namespace rt
