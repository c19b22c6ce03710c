// exact_log2 by the passes in integers alone, for a build whose size counts
// more than the logarithm's speed (the web page): the same bits as with the
// fast pass, without its table.
#include "numbers/exact_log2.hpp"
#include "numbers/log2/integer_log2.hpp"

namespace numbers {

double exact_log2(double x) { return log2_steps::integer_log2(x); }

}  // namespace numbers
