// The stand-ins that trio-server hosts and the app starts embedded; adding one is one line here.
#include "services/backend/operators_standin.h"
#include "services/backend/standin.h"
#include "services/common/standin_host.h"

namespace services {

const std::vector<StandInEntry>& StandInList() {
    static const std::vector<StandInEntry> kList = {
        {"backend", 8701, &backend::MakeBackendStandIn},
        {"operators", 8702, &backend::MakeOperatorsStandIn},
    };
    return kList;
}

}  // namespace services
