// A certificate a loopback stand-in makes for itself at start: self-signed, for 127.0.0.1, ::1 and
// localhost, valid for a few days. A client that is to reach the stand-in trusts this certificate
// (it is public); the key never leaves the process that made it.
#pragma once

#include <string>

namespace services {

struct SelfSignedCertificate {
    std::string certificatePem;
    std::string keyPem;
};

// false when OpenSSL cannot make one.
bool MakeSelfSignedCertificate(SelfSignedCertificate& out);

}  // namespace services
