#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rt {
class Platform;
}

namespace fenmark {

// Holds the app's single instances (what getInstance returns) so that every App — and every
// test — starts from fresh ones. Instances are destroyed in the reverse order of their creation.
class AppContext {
public:
    explicit AppContext(rt::Platform& platform);
    ~AppContext();

    static AppContext& current();
    static AppContext* currentOrNull();

    rt::Platform& platform() { return platform_; }

    template <class T> std::shared_ptr<T> single(const std::function<std::shared_ptr<T>()>& make) {
        auto it = singles_.find(typeid(T));
        if (it != singles_.end())
            return std::static_pointer_cast<T>(it->second);
        auto inst = make();
        singles_[typeid(T)] = inst;
        order_.push_back(typeid(T));
        return inst;
    }
    template <class T> bool has() const { return singles_.count(typeid(T)) > 0; }
    // Puts an instance in place before anyone asks for one (tests install fakes this way).
    template <class T> void install(std::shared_ptr<T> inst) {
        if (!singles_.count(typeid(T)))
            order_.push_back(typeid(T));
        singles_[typeid(T)] = std::move(inst);
    }

private:
    rt::Platform& platform_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> singles_;
    std::vector<std::type_index> order_;
    AppContext* previous_ = nullptr;
};

} // namespace fenmark
