#pragma once

namespace fenmark {

// Objects that an owner can empty completely before discarding them.
class IBaseDisplayObject {
public:
    virtual ~IBaseDisplayObject() = default;
    virtual void cleanUp() = 0;
};

} // namespace fenmark
