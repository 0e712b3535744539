#pragma once
#include "toolkit/components/BaseMovieClip.h"

#include <QString>
#include <memory>

namespace rt {
class CdnMediaComponent;
class MediaBackend;
class MediaErrorEvent;
class MouseEvent;
class NetStatusEvent;
class Shape;
} // namespace rt

namespace fenmark::player {

class AMSControls;
class ErrorDisplayView;
class Model;
class StreamAnalytics;

// The live stream and radio player: the delivery network's media component over a background
// (black behind a picture, the blue library background for sound only), its own control bar and
// the stream analytics. Its close button sends EVENT_CLOSE; its owner removes it and calls kill().
class AMSPlayer : public BaseMovieClip {
public:
    static inline const QString EVENT_CLOSE = QStringLiteral("eventClose");
    static constexpr double DEFAULT_VOLUME = 0.8;

    // The media backend defaults to the platform's.
    AMSPlayer(double width, double height, const QString &title, bool withPicture, const QString &source,
              std::shared_ptr<rt::MediaBackend> media = nullptr);
    ~AMSPlayer() override;
    QString className() const override { return QStringLiteral("AMSPlayer"); }

    // The media component: its owner turns auto-start on and asks it to load the stream address.
    const std::shared_ptr<rt::CdnMediaComponent> &ams() const { return _ams; }

    // The player's size, not its bounds (the bar may lie below the area, masked).
    double width() const override { return _currentWidth; }
    double height() const override { return _currentHeight; }
    void setWidth(double w) override;
    void setHeight(double h) override;

    const QString &title() const { return _title; }
    void setTitle(const QString &title);
    // Only while the media component has a stream.
    bool paused() const;
    bool playing() const;
    double volume() const { return _vol; }

    // Stops the stream, the connection, the analytics and every listening; safe twice and before
    // any stream.
    void kill();
    void playVid();
    void pauseVid();
    // The one place that sets the stream's sound level.
    void setVolume(double volume);
    // Sends EVENT_CLOSE.
    void close();

    const std::shared_ptr<AMSControls> &controls() const { return _controls; }
    const std::shared_ptr<rt::DisplayObject> &background() const { return _bg; }
    const std::shared_ptr<ErrorDisplayView> &errorDisplay() const { return _errorDisplay; }
    const std::shared_ptr<StreamAnalytics> &analytics() const { return _analytics; }
    bool bgVisible() const { return _bgVisible; }
    const QString &playerSource() const { return _playerSource; }

protected:
    virtual std::shared_ptr<rt::CdnMediaComponent> getView(double width, double height);
    void runOnLoad() override;
    void runOnUnload() override;
    void manageAmsLoaded(rt::Event &);
    void manageAmsError(rt::MediaErrorEvent &e);
    void manageNetStatus(rt::NetStatusEvent &e);
    void manageMouseMove(rt::MouseEvent &e);

private:
    void fitMedia();
    void drawMask();
    void stopListeningToStage();

    std::shared_ptr<rt::MediaBackend> _media;
    std::shared_ptr<rt::DisplayObject> _bg;
    std::shared_ptr<rt::CdnMediaComponent> _ams;
    std::shared_ptr<AMSControls> _controls;
    std::shared_ptr<rt::Shape> _controlsMask;
    QString _title;
    bool _playing = false;
    bool _paused = false;
    double _vol = DEFAULT_VOLUME;
    double _currentHeight = 0;
    double _currentWidth = 0;
    bool _bgVisible = true;
    QString _playerSource;
    // The error panel and the model whose messages and layout it shows.
    std::shared_ptr<Model> _errorModel;
    std::shared_ptr<ErrorDisplayView> _errorDisplay;
    std::shared_ptr<StreamAnalytics> _analytics;
    std::weak_ptr<rt::DisplayObject> _listeningStage;
};

} // namespace fenmark::player
