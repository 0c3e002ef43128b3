// The stand-ins that trio-server hosts and the app starts embedded; adding one is one line here.
#include "services/backend/operators_standin.h"
#include "services/backend/standin.h"
#include "services/common/standin_host.h"
#include "services/rooms/standin.h"

namespace services {

const std::vector<StandInEntry>& StandInList() {
    static const std::vector<StandInEntry> kList = {
        {"backend", 8701, &backend::MakeBackendStandIn},
        {"operators", 8702, &backend::MakeOperatorsStandIn},
        {"rooms", 8703, &rooms::MakeRoomsStandIn},
    };
    return kList;
}

}  // namespace services
