/*
 * Declares the shared indicator, obtained through getInstance() and given a document object whose
 * frames drive it.
 */
#pragma once
#include "platform/display/MovieClip.h"

namespace fenmark {

// The one busy indicator: two spinners that turn while a screen waits for its content.
class SpinningLoader : public rt::MovieClip {
    // make_shared needs a public constructor; this private key keeps outside code from naming the
    // argument for it.
    struct SingletonKey {
        explicit SingletonKey() = default;
    };

public:
    explicit SpinningLoader(SingletonKey);
    ~SpinningLoader() override;
    QString className() const override { return QStringLiteral("SpinningLoader"); }

    static std::shared_ptr<SpinningLoader> getInstance();

    rt::DisplayObject* docClass() const { return _docClass.lock().get(); }
    void setDocClass(const std::shared_ptr<rt::DisplayObject>& d) { _docClass = d; }

    void addLoader(const std::shared_ptr<rt::DisplayObjectContainer>& parent, double x, double y);
    void removeLoader();
    void animateLoader(rt::Event& e);

    bool shown() const;

private:
    void unsubscribe();
    std::weak_ptr<rt::DisplayObject> _docClass;
    std::weak_ptr<rt::DisplayObjectContainer> _currentParent;
    // Kept apart from _docClass, so that unsubscribing reaches the object actually listened to
    // even after setDocClass() has changed the other.
    std::weak_ptr<rt::DisplayObject> _subscribedTo;
    bool _loaderAdded = false;
};

} // namespace fenmark
