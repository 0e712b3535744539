#pragma once
#include "toolkit/components/BaseMovieClip.h"

#include "platform/display/Bitmap.h"

#include <QVariantList>
#include <functional>
#include <optional>

namespace fenmark {

class PercentLoader;
class MultiAssestsLoaderEvent;

// Loads one picture from a URL through its percent loader, shows the loader meanwhile, fits the
// picture into its frame and cross-fades the two. The owner sets the frame, fade time and fit
// method, then the source, and masks the container itself. Only web addresses are fetched.
class ImageContainer : public BaseMovieClip {
public:
    static inline const QString SYMBOL = QStringLiteral("ImagesImageContainer1");
    // Runs when a load ends: with the parameter list when one is set, otherwise with none.
    using CallBack = std::function<void(const std::optional<QVariantList>& params)>;

    // symbol: the library art; a child named "loader" there is the loader shown. Without one the
    // container loads through a loader of its own that is not displayed.
    explicit ImageContainer(const QString& symbol = SYMBOL);
    ~ImageContainer() override;
    QString className() const override { return QStringLiteral("ImageContainer"); }

    double frameWidth() const { return _frameWidth; }
    void setFrameWidth(double v);
    double frameHeight() const { return _frameHeight; }
    void setFrameHeight(double v);
    double offsetX() const { return _offsetX; }
    void setOffsetX(double v);
    double offsetY() const { return _offsetY; }
    void setOffsetY(double v);
    const QString& fitMethod() const { return _fitMethod; }
    void setFitMethod(const QString& v);
    double fadeTime() const { return _fadeTime; }
    void setFadeTime(double v); // negative and not-a-number values are ignored
    const rt::BitmapPtr& image() const { return _image; }
    void setImage(const rt::BitmapPtr& bitmap);
    const QString& source() const { return _source; }
    void setSource(const QString& url);
    const CallBack& callBack() const { return _callBack; }
    void setCallBack(CallBack f) { _callBack = std::move(f); }
    void setCallBackParams(std::optional<QVariantList> params) { _callBackParams = std::move(params); }

    bool loading() const { return _loading; }
    void close();

    std::shared_ptr<PercentLoader> loader;

protected:
    void runOnLoad() override;
    void runOnUnload() override;

    virtual void removeImage();
    virtual void updateDisplayImage();
    virtual void showLoader(bool skip = false);
    virtual void hideLoader(bool skip = false);
    virtual void showImage(bool skip = false);
    virtual void hideImage(bool skip = false);
    virtual void centreLoader();
    virtual void manageLoadStart(MultiAssestsLoaderEvent& e);
    virtual void manageLoadPartial(MultiAssestsLoaderEvent& e);
    virtual void manageLoadEnd(MultiAssestsLoaderEvent& e);
    virtual void manageError(MultiAssestsLoaderEvent& e);

private:
    void show(const rt::DisplayObjectPtr& o, bool skip);
    void hide(const rt::DisplayObjectPtr& o, bool skip);
    void listenToLoader();
    bool missedItsLoad() const;
    void startLoad();

    rt::BitmapPtr _image;
    QString _source;
    QString _fitMethod;
    double _frameWidth = 100;
    double _frameHeight = 100;
    double _offsetX = 0;
    double _offsetY = 0;
    double _fadeTime = 0.5;
    CallBack _callBack;
    std::optional<QVariantList> _callBackParams;
    bool _loading = false;
};

} // namespace fenmark
