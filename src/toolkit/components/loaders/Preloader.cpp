/*
 * Gives the base loader() a body that refuses whatever record it gets.
 */
#include "toolkit/components/loaders/Preloader.h"

#include <stdexcept>

namespace fenmark {

void Preloader::loader(const LoaderDataPtr& data) {
    (void)data;
    throw std::logic_error("Abstract method!!!!");
}

} // namespace fenmark
