// partialshift in a web page: the console on the page's platform, running the
// calculator from the page's load until the player quits.
#include "calculator/run_calculator.hpp"
#include "console/console.hpp"
#include "web/web_platform.hpp"

int main() {
    web::web_platform page;
    console::console con(page);
    calculator::run_calculator(con);
}
