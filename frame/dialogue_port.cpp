// The force question of the dialogue port, the same loop for every port.
#include "frame/dialogue_port.hpp"

namespace frame {

int DialoguePort::ask_kn(std::string_view prompt, float lo, float hi, float& value_n,
                         const std::function<void()>& head) {
    float v = value_n / 1000.0f;
    int istat = -1;
    for (int k = 0; k < 20; ++k) {
        head();
        istat = ask(prompt, lo, hi, v);
        if (istat >= 0 || batch()) break;
    }
    if (istat == 0) value_n = v * 1000.0f;
    return istat;
}

}  // namespace frame
