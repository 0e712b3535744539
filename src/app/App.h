#pragma once
#include <memory>

namespace rt {
class Platform;
}

namespace fenmark {

class AppContext;
class MainSwf;

// The whole app on one platform: its single instances and the shell, added to the stage.
// Built by a front end (window or headless) or by a test; destroying it ends the app.
class App {
public:
    explicit App(rt::Platform& platform);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    MainSwf& shell();
    AppContext& context();

private:
    std::shared_ptr<MainSwf>& shell_();
    std::unique_ptr<AppContext> context_;
};

} // namespace fenmark
