/*
 * Builds a P-256 key and an X.509 certificate signed with that same key, and hands both out as PEM
 * text. The fields and extensions are filled in first and signed last, because the signature
 * covers them. ReadCertificate turns the text back into OpenSSL objects. Inside, owning pointers
 * free the OpenSSL objects on every return path.
 */
#include "services/common/self_signed_certificate.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>

#include "services/common/secrets.h"

namespace services {

namespace {

// The free function is a template argument, so the deleter holds no state and the owning pointer
// needs no function pointer of its own.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Made fresh at each start, but a trio-server may run for months.
constexpr long kValidSeconds = 365L * 24 * 3600;

bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate stands as both issuer and subject, since it signs itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return false;
    // X509_add_ext stores a copy, so the extension made above is freed whether or not this
    // succeeds.
    bool ok = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

std::string Pem(const std::function<int(BIO*)>& write) {
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1) return {};
    char* data = nullptr;
    // The data still belongs to the BIO, so it is copied into a string before the BIO is freed. An
    // empty string means failure.
    long size = BIO_get_mem_data(bio.get(), &data);
    return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

// The names the certificate is for: the loopback ones, and `host` when it is another.
std::string SubjectNames(const std::string& host) {
    std::string names = "IP:127.0.0.1,IP:::1,DNS:localhost";
    if (host.empty() || host == "127.0.0.1" || host == "::1" || host == "localhost") return names;
    bool address = host.find_first_not_of("0123456789abcdefABCDEF.:") == std::string::npos;
    return names + (address ? ",IP:" : ",DNS:") + host;
}

}  // namespace

bool MakeSelfSignedCertificate(SelfSignedCertificate& out, const std::string& host) {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    Certificate cert(X509_new());
    if (!key || !cert) return false;
    // A random serial, so a client that saw an earlier run's certificate does not mix the two up.
    std::string serial = RandomHex(16);
    // BN_hex2bn allocates the number when given a null pointer. If it fails, the number may still
    // be null, which BN_free accepts.
    BIGNUM* number = nullptr;
    bool ok = BN_hex2bn(&number, serial.c_str()) > 0 && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(cert.get()));
    BN_free(number);
    // The start lies 60 seconds back, so a client whose clock is slightly behind does not find the
    // certificate not yet valid.
    ok = ok && X509_set_version(cert.get(), X509_VERSION_3) == 1 &&
         X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60) && X509_gmtime_adj(X509_getm_notAfter(cert.get()), kValidSeconds) &&
         X509_set_pubkey(cert.get(), key.get()) == 1;
    X509_NAME* name = X509_get_subject_name(cert.get());
    // The common name must be added before the name is copied as issuer, or the two would differ.
    // CA:TRUE lets a client install the certificate as its own trust root. X509_sign returns the
    // signature's size, hence the test for more than 0.
    ok = ok &&
         X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0) == 1 &&
         X509_set_issuer_name(cert.get(), name) == 1 &&
         AddExtension(cert.get(), NID_subject_alt_name, SubjectNames(host).c_str()) &&
         AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") &&
         X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
    if (!ok) return false;
    out.certificatePem = Pem([&](BIO* b) { return PEM_write_bio_X509(b, cert.get()); });
    // No cipher is given, so ReadCertificate can load the key without a passphrase.
    out.keyPem = Pem([&](BIO* b) { return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    return !out.certificatePem.empty() && !out.keyPem.empty();
}

// Both output pointers are overwritten without being freed, so they must not own anything on
// entry.
bool ReadCertificate(const SelfSignedCertificate& c, X509*& certificate, EVP_PKEY*& key) {
    Bio certificateBio(BIO_new_mem_buf(c.certificatePem.data(), static_cast<int>(c.certificatePem.size())));
    Bio keyBio(BIO_new_mem_buf(c.keyPem.data(), static_cast<int>(c.keyPem.size())));
    certificate = certificateBio ? PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr) : nullptr;
    key = keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr) : nullptr;
    if (certificate && key) return true;
    // One of the two may have parsed; it is freed here, and freeing the null one does nothing.
    X509_free(certificate);
    EVP_PKEY_free(key);
    certificate = nullptr;
    key = nullptr;
    return false;
}

}  // namespace services
