/*
 * Computes a vector's Euclidean length: (3, 4) gives 5.
 */
#include <lumivex/world/Vector.h>

#include <cmath>

namespace lx {

float Vector::getMagnitude() const { return std::sqrt(x * x + y * y); }

} // namespace lx
