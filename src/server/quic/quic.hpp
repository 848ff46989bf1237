#pragma once
// The QUIC layer over ngtcp2 and GnuTLS: the credentials, the connection
// core that takes datagrams and the time, and the asio driver around it.
#include "server/quic/connection.hpp"
#include "server/quic/credentials.hpp"
#include "server/quic/driver.hpp"
