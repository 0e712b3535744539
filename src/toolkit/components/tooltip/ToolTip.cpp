#include "toolkit/components/tooltip/ToolTip.h"
#include "toolkit/control/AppContext.h"

#include <stdexcept>

namespace fenmark {

ToolTip::ToolTip() { throw std::logic_error("Error: Instantiation failed: Use getInstance() instead of new."); }

std::shared_ptr<ToolTip> ToolTip::getInstance(rt::Stage* stage) {
    return AppContext::current().single<ToolTip>([stage] {
        auto tip = std::make_shared<ToolTip>(SingletonKey{});
        if (stage)
            tip->setStage(stage);
        return tip;
    });
}

} // namespace fenmark
