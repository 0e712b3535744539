#pragma once
#include "platform/core/Object.h"

#include <QString>
#include <memory>

namespace fenmark {

class MainSwf;

// The radio player beside the video manager. It is created with the content controller and never
// started: the live radio plays through the video manager.
class AudioManager : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit AudioManager(SingletonKey);
    AudioManager(); // refused: the single instance comes from getInstance()
    ~AudioManager() override;
    static std::shared_ptr<AudioManager> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    // Keeps the stream to play; there is no media component to play it with until the player exists.
    void launchRadio(const QString& url);
    void kill();
    const QString& streamUrl() const { return _url; }

private:
    std::weak_ptr<MainSwf> _docClass;
    QString _url;
};

} // namespace fenmark
