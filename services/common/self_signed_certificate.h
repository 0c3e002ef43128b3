// A certificate a loopback stand-in makes for itself at start: self-signed, for 127.0.0.1, ::1,
// localhost and the host it listens on, valid for a few days. A client that is to reach the stand-in
// trusts this certificate (it is public); the key never leaves the process that made it.
#pragma once

#include <openssl/types.h>

#include <string>

namespace services {

struct SelfSignedCertificate {
    std::string certificatePem;
    std::string keyPem;
};

// false when OpenSSL cannot make one. `host`: the stand-ins' host, named too when it is no loopback name.
bool MakeSelfSignedCertificate(SelfSignedCertificate& out, const std::string& host = "127.0.0.1");

// The two as OpenSSL objects for a TLS server, which the caller frees; false (and both null) when
// either does not parse.
bool ReadCertificate(const SelfSignedCertificate& c, X509*& certificate, EVP_PKEY*& key);

}  // namespace services
