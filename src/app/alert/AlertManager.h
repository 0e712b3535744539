#pragma once
#include "platform/core/Object.h"

#include <QString>
#include <functional>
#include <memory>
#include <QStringList>
namespace fenmark {

class MainSwf;

// The modal one-button alert over the whole app; its button runs a retry.
class AlertManager : public rt::Object {
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit AlertManager(SingletonKey);
    static std::shared_ptr<AlertManager> getInstance();

    MainSwf* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<MainSwf>& d) { _docClass = d; }

    void openAlert(const QString& title, const QString& message, const QString& label, std::function<void()> retry);
    bool alertAdded = false;
    QStringList lastAlert; // title, message, label of the alert open or last opened

    // The button: closes the alert, then runs the retry.
    void pressButton();

private:
    std::weak_ptr<MainSwf> _docClass;
    std::function<void()> clickFunction;
};
} // namespace fenmark
