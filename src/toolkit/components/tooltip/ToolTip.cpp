/*
 * Keeps one tooltip per app context, built on first request, and registers objects on it in
 * batches.
 */
#include "toolkit/components/tooltip/ToolTip.h"
#include "toolkit/control/AppContext.h"

#include <stdexcept>

namespace fenmark {

ToolTip::ToolTip() { throw std::logic_error("Error: Instantiation failed: Use getInstance() instead of new."); }

std::shared_ptr<ToolTip> ToolTip::getInstance(rt::Stage* stage) {
    return AppContext::current().single<ToolTip>([stage] {
        // make_shared needs a public constructor; the protected key type stops outside code from
        // calling it.
        auto tip = std::make_shared<ToolTip>(SingletonKey{});
        if (stage)
            tip->setStage(stage);
        return tip;
    });
}

void ToolTip::registerEach(rt::Stage* stage, std::initializer_list<std::pair<rt::DisplayObject*, QString>> items) {
    // Checked first because getInstance throws when there is no context.
    if (!AppContext::currentOrNull())
        return;
    auto tip = getInstance(stage);
    for (const auto& [object, label] : items)
        if (object)
            tip->register_(*object, label);
}

} // namespace fenmark
