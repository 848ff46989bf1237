#include "server/quic/credentials.hpp"

#include <gnutls/x509.h>

namespace dm::net::quic {

namespace {

LinkError tls_error(std::string detail) { return LinkError{LinkError::Kind::Tls, std::move(detail)}; }

}  // namespace

Credentials::~Credentials() {
  if (cred_ != nullptr) gnutls_certificate_free_credentials(cred_);
}

std::expected<std::shared_ptr<Credentials>, LinkError> Credentials::client(
    std::span<const std::uint8_t> trusted_der) {
  std::shared_ptr<Credentials> c(new Credentials());
  if (int r = gnutls_certificate_allocate_credentials(&c->cred_); r < 0)
    return std::unexpected(tls_error(gnutls_strerror(r)));
  // Bytes that are no certificate are refused with the TLS layer's text; no
  // bytes at all it takes as a list of no certificates, which sets no anchor.
  // An empty span may still point somewhere, so its datum holds no pointer.
  gnutls_datum_t der{trusted_der.empty() ? nullptr : const_cast<unsigned char*>(trusted_der.data()),
                     static_cast<unsigned>(trusted_der.size())};
  const int r = gnutls_certificate_set_x509_trust_mem(c->cred_, &der, GNUTLS_X509_FMT_DER);
  if (r < 0) return std::unexpected(tls_error(gnutls_strerror(r)));
  if (r == 0) return std::unexpected(tls_error("the certificate can't be used as a trust anchor"));
  return c;
}

std::expected<std::shared_ptr<Credentials>, LinkError> Credentials::server(std::span<const std::uint8_t> cert_der,
                                                                             std::span<const std::uint8_t> key_pem) {
  std::shared_ptr<Credentials> c(new Credentials());
  if (int r = gnutls_certificate_allocate_credentials(&c->cred_); r < 0)
    return std::unexpected(tls_error(gnutls_strerror(r)));
  gnutls_datum_t cert{const_cast<unsigned char*>(cert_der.data()), static_cast<unsigned>(cert_der.size())};
  gnutls_datum_t key{const_cast<unsigned char*>(key_pem.data()), static_cast<unsigned>(key_pem.size())};
  // The certificate comes as DER; the key as PEM, which key_mem2 reads with either format flag only
  // for the certificate, so the key is imported apart.
  gnutls_x509_crt_t crt;
  gnutls_x509_privkey_t pk;
  if (int r = gnutls_x509_crt_init(&crt); r < 0) return std::unexpected(tls_error(gnutls_strerror(r)));
  if (int r = gnutls_x509_privkey_init(&pk); r < 0) {
    gnutls_x509_crt_deinit(crt);
    return std::unexpected(tls_error(gnutls_strerror(r)));
  }
  int r = gnutls_x509_crt_import(crt, &cert, GNUTLS_X509_FMT_DER);
  if (r >= 0) r = gnutls_x509_privkey_import(pk, &key, GNUTLS_X509_FMT_PEM);
  if (r >= 0) r = gnutls_certificate_set_x509_key(c->cred_, &crt, 1, pk);
  gnutls_x509_crt_deinit(crt);
  gnutls_x509_privkey_deinit(pk);
  if (r < 0) return std::unexpected(tls_error(gnutls_strerror(r)));
  return c;
}

}  // namespace dm::net::quic
