// Build-time tool. "make HOST CERT.der KEY.pem": a fresh self-signed
// certificate for HOST (ECDSA P-256, signed over SHA-256, 1975 to 4096, one
// DNS subject alternative name and no other extension) and its private key.
// "embed CERT.der OUT.cpp": the certificate's bytes as a C++ array.
#include <gnutls/gnutls.h>
#include <gnutls/crypto.h>
#include <gnutls/x509.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Gives 1, so that a caller can report a GnuTLS failure and return the exit code in one statement.
int fail(const char* what, int code) {
  std::fprintf(stderr, "make_server_cert: %s: %s\n", what, gnutls_strerror(code));
  return 1;
}

// Writes the whole file; a failure, also one only seen when the buffered
// bytes go out at the close, is told with the system's reason.
bool write_file(const char* path, const void* data, std::size_t size) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "make_server_cert: can't write %s: %s\n", path, std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(data, 1, size, out) == size;
  // The error number is kept before fclose, which may overwrite it. The first failure is the one
  // reported.
  int error = written ? 0 : errno;
  if (std::fclose(out) != 0 && error == 0) error = errno;
  if (!written || error != 0) {
    // A short write need not set errno; EIO then stands in, so the message never ends in
    // "Success".
    std::fprintf(stderr, "make_server_cert: can't write %s: %s\n", path, std::strerror(error != 0 ? error : EIO));
    return false;
  }
  return true;
}

// Fills in the certificate, signs it with its own key, exports both in memory and only then
// touches the two files. Gives 0 on success and 1 on failure, as the process exit code.
int make(const char* host, const char* cert_path, const char* key_path) {
  gnutls_x509_privkey_t key;
  gnutls_x509_crt_t crt;
  if (int r = gnutls_x509_privkey_init(&key); r < 0) return fail("key", r);
  if (int r = gnutls_x509_privkey_generate(key, GNUTLS_PK_ECDSA,
                                           GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0);
      r < 0)
    return fail("key generation", r);
  if (int r = gnutls_x509_crt_init(&crt); r < 0) return fail("certificate", r);
  // A random positive serial of 20 bytes, as certificates usually carry.
  unsigned char serial[20];
  if (int r = gnutls_rnd(GNUTLS_RND_NONCE, serial, sizeof serial); r < 0) return fail("serial", r);
  // Clearing the top bit keeps the DER integer positive, and setting the lowest bit keeps the
  // first byte from being zero, so the serial stays 20 bytes long: 0x80 becomes 0x01 and 0xFF
  // becomes 0x7F.
  serial[0] = static_cast<unsigned char>((serial[0] & 0x7f) | 0x01);
  // 1 January 1975 and 1 January 4096, 00:00 UTC.
  const time_t from = 157766400;
  const time_t until = static_cast<time_t>(67090118400LL);
  // Version 3 is the X.509 version that allows extensions, which the alternative name below needs.
  // From here on r carries the first failure, and the steps after it are skipped.
  int r = gnutls_x509_crt_set_version(crt, 3);
  if (r >= 0) r = gnutls_x509_crt_set_serial(crt, serial, sizeof serial);
  if (r >= 0) r = gnutls_x509_crt_set_dn_by_oid(crt, GNUTLS_OID_X520_COMMON_NAME, 0, host, std::strlen(host));
  if (r >= 0) r = gnutls_x509_crt_set_activation_time(crt, from);
  if (r >= 0) r = gnutls_x509_crt_set_expiration_time(crt, until);
  if (r >= 0) r = gnutls_x509_crt_set_key(crt, key);
  if (r >= 0) r = gnutls_x509_crt_set_subject_alt_name(crt, GNUTLS_SAN_DNSNAME, host, std::strlen(host), GNUTLS_FSAN_SET);
  // The certificate is passed as its own issuer, which makes it self-signed. Signing comes last
  // because the signature covers the fields set above.
  if (r >= 0) r = gnutls_x509_crt_sign2(crt, crt, key, GNUTLS_DIG_SHA256, 0);
  if (r < 0) return fail("signing", r);
  gnutls_datum_t der{}, pem{};
  if ((r = gnutls_x509_crt_export2(crt, GNUTLS_X509_FMT_DER, &der)) < 0) return fail("export", r);
  if ((r = gnutls_x509_privkey_export2(key, GNUTLS_X509_FMT_PEM, &pem)) < 0) return fail("key export", r);
  // The key is not written when writing the certificate failed.
  const bool ok = write_file(cert_path, der.data, der.size) && write_file(key_path, pem.data, pem.size);
  gnutls_free(der.data);
  gnutls_free(pem.data);
  gnutls_x509_crt_deinit(crt);
  gnutls_x509_privkey_deinit(key);
  return ok ? 0 : 1;
}

// Writes a C++ source that defines compiled_in_certificate(), giving a span over the file's bytes.
int embed(const char* cert_path, const char* out_path) {
  std::ifstream in(cert_path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened leaves the stream failed without having met its end.
  if (!in.eof() && !in) {
    std::fprintf(stderr, "make_server_cert: can't read %s\n", cert_path);
    return 1;
  }
  std::string out =
      "// Made at build time from the server certificate.\n"
      "#include \"server/server_cert.hpp\"\n\n"
      "namespace dm::net {\n\nnamespace {\nconstexpr std::uint8_t CERT[] = {";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 16 == 0) out += "\n   ";
    // A cell such as " 0x0a," takes six characters and the terminating zero, which fits in eight.
    char cell[8];
    std::snprintf(cell, sizeof cell, " 0x%02x,", bytes[i]);
    out += cell;
  }
  // C++ has no arrays of length zero, so an empty file gets one filler element, while the span
  // below still has size 0.
  if (bytes.empty()) out += "0";
  out += "\n};\n}  // namespace\n\nstd::span<const std::uint8_t> compiled_in_certificate() {\n";
  out += "  return {CERT, " + std::to_string(bytes.size()) + "};\n}\n\n}  // namespace dm::net\n";
  return write_file(out_path, out.data(), out.size()) ? 0 : 1;
}

}  // namespace

// Exit codes: 0 for success, 1 when the chosen job failed, 2 for a wrong command line.
int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "make") == 0) return make(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "embed") == 0) return embed(argv[2], argv[3]);
  std::fprintf(stderr, "usage: make_server_cert make HOST CERT.der KEY.pem | embed CERT.der OUT.cpp\n");
  return 2;
}
