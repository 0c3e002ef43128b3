/*
 * Holds the one process-wide deployment, built on first use; a reference from Current sees later
 * SetCurrent calls.
 */
#include "services/web3/deployment.h"

namespace web3 {

namespace {
Deployment& Installed() {
    static Deployment deployment;
    return deployment;
}
}  // namespace

const Deployment& Deployment::Current() { return Installed(); }
void Deployment::SetCurrent(Deployment deployment) { Installed() = std::move(deployment); }

}  // namespace web3
