#pragma once
#include "platform/core/Object.h"
#include "platform/display/MovieClip.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace rt {
class MouseEvent;
}

namespace fenmark {

class MainSwf;

// The modal one-button alert over the whole app; its button runs a retry of what failed.
class AlertManager : public rt::Object {
protected:
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit AlertManager(SingletonKey);
    AlertManager(); // refused: the single instance comes from getInstance()
    ~AlertManager() override;
    static std::shared_ptr<AlertManager> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    // Opens the alert unless one is open; an open alert keeps its own retry.
    void openAlert(const QString& title, const QString& message, const QString& label, std::function<void()> retry);
    void closePopup();
    // Each alert opened gets the next number; whoever opened one can close that one alone, once
    // what it asked the user to retry has happened anyway.
    quint64 alertNumber() const { return _alertNumber; }
    void closePopupOf(quint64 number) {
        if (alertAdded && number != 0 && number == _alertNumber)
            closePopup();
    }

    bool alertAdded = false;
    QStringList lastAlert; // title, message, label of the alert open or last opened

    // What a tap on the button does: the alert closes first, then the retry runs, so a retry that
    // fails again can show its alert.
    void pressButton();

    // The alert on screen, or null.
    const std::shared_ptr<rt::MovieClip>& alertScreen() const { return _alert; }

private:
    void _onButtonClick(rt::MouseEvent& e);

    std::weak_ptr<MainSwf> _docClass;
    std::function<void()> clickFunction;
    std::shared_ptr<rt::MovieClip> _alert;
    quint64 _alertNumber = 0;
};
} // namespace fenmark
