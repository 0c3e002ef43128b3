// The stand-ins that trio-server hosts and the app starts embedded; adding one is one line here.
#include "services/backend/operators_standin.h"
#include "services/backend/standin.h"
#include "services/common/standin_host.h"
#include "services/mail/standin.h"
#include "services/rooms/standin.h"
#include "services/social/standin.h"
#include "services/walletconnect/bridge_standin.h"
#include "services/web3/standin.h"

namespace services {

const std::vector<StandInEntry>& StandInList() {
    static const std::vector<StandInEntry> kList = {
        {"social", 8704, &social::MakeSocialStandIn},
        {"web3", 8706, &web3::MakeWeb3StandIn},
        {"backend", 8701, &backend::MakeBackendStandIn},
        {"mail", 8705, &mail::MakeMailStandIn},
        {"operators", 8702, &backend::MakeOperatorsStandIn},
        {"rooms", 8703, &rooms::MakeRoomsStandIn},
        {"bridge", 8707, &walletconnect::MakeBridgeStandIn},
    };
    return kList;
}

}  // namespace services
