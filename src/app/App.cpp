/*
 * Builds the app in its constructor: a context over the platform, then a shell that is held in
 * that context, put on the stage and started. The destructor goes the other way.
 */
#include "app/App.h"
#include "app/shell/MainSwf.h"
#include "platform/Platform.h"
#include "platform/display/Stage.h"
#include "toolkit/control/AppContext.h"

namespace fenmark {

namespace {
struct ShellHolder {
    std::shared_ptr<MainSwf> shell;
};
} // namespace

App::App(rt::Platform& platform) : context_(std::make_unique<AppContext>(platform)) {
    // The runtime creates the shell on the stage, then its start-up runs.
    auto holder = context_->single<ShellHolder>([] { return std::make_shared<ShellHolder>(); });
    holder->shell = std::make_shared<MainSwf>();
    holder->shell->setName(QStringLiteral("MainSwf"));
    platform.stage().addChild(holder->shell);
    holder->shell->start();
}

App::~App() {
    // With no shell in the holder there is nothing to take off the stage.
    if (auto& shell = shell_()) {
        if (auto p = shell->parent())
            p->removeChild(shell.get());
    }
    // Dropped last, because shell_() finds the holder through it.
    context_.reset();
}

std::shared_ptr<MainSwf>& App::shell_() {
    return context_->single<ShellHolder>([] { return std::make_shared<ShellHolder>(); })->shell;
}

MainSwf& App::shell() { return *shell_(); }
AppContext& App::context() { return *context_; }

} // namespace fenmark
