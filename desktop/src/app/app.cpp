#include "app/app.hpp"

namespace kalvor::app {

App::App() : jobs(std::make_shared<JobChannel>()) {}

App::~App() {
    // Jobs still running keep their copy of the channel; what they send now is dropped.
    if (jobs) jobs->close();
}

}  // namespace kalvor::app
