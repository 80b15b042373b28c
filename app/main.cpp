// Entry point of the dorvak executable.
#include "fio.hpp"

int main() {
    using namespace plat;
    fio::write(6, "(1X,A)", "DORVAK: platform layer only");
    fio::close_all();
    return 0;
}
