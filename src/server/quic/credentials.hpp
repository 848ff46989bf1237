#pragma once
// TLS credentials: a client trusting exactly one certificate, or a server
// presenting a certificate with its key.
#include <gnutls/gnutls.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "server/link_error.hpp"

namespace dm::net::quic {

class Credentials {
 public:
  // The one trust root, DER. Both fail with Tls and the TLS layer's text.
  [[nodiscard]] static std::expected<std::shared_ptr<Credentials>, LinkError> client(
      std::span<const std::uint8_t> trusted_der);
  [[nodiscard]] static std::expected<std::shared_ptr<Credentials>, LinkError> server(
      std::span<const std::uint8_t> cert_der, std::span<const std::uint8_t> key_pem);
  ~Credentials();
  Credentials(const Credentials&) = delete;
  Credentials& operator=(const Credentials&) = delete;
  gnutls_certificate_credentials_t handle() const { return cred_; }

 private:
  Credentials() = default;
  gnutls_certificate_credentials_t cred_ = nullptr;
};

}  // namespace dm::net::quic
