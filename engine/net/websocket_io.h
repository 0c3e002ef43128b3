// The io context that every WebSocket client shares, run by one background thread for the life of
// the process. Internal to engine/net.
#pragma once

#include <boost/asio/io_context.hpp>

namespace engine::net::detail {

boost::asio::io_context& ClientIo();

}  // namespace engine::net::detail
