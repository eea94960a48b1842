#pragma once

#include <cstdint>

/// The WebSocket module that the polled client drives: plain functions over handles, whose sockets advance only inside
/// `QZHostWebSocketUpdate`, on the thread that calls it. Texts go in and out as null-terminated UTF-8.
namespace Orvane::WebSockets::Native {

/// 0 is no socket.
using Handle = std::intptr_t;

[[nodiscard]] Handle QZHostWebSocketsCreate();
void QZHostWebSocketAddUrl(Handle handle, const char* scheme, const char* host, const char* path, int port);
void QZHostWebSocketAddProtocol(Handle handle, const char* protocol);
void QZHostWebSocketConnect(Handle handle);
/// Starts closing. No text of the connection is read from here on, not even one that was already taken in.
void QZHostWebSocketDisconnect(Handle handle);
/// Closes and releases the socket.
Handle QZHostWebSocketDestroy(Handle handle);
void QZHostWebSocketUpdate(Handle handle);
/// Closed 0, Closing 1, Connecting 2, Open 3.
[[nodiscard]] int QZHostWebSocketGetState(Handle handle);
[[nodiscard]] bool QZHostWebSocketIsConnected(Handle handle);
[[nodiscard]] bool QZHostWebSocketIsConnecting(Handle handle);
[[nodiscard]] bool QZHostWebSocketInStandby(Handle handle);
/// The byte length of the oldest unread text, or 0.
[[nodiscard]] int QZHostWebSocketGetMessageLength(Handle handle);
/// Copies the oldest unread text into a buffer of its length, and consumes it.
bool QZHostWebSocketGetMessage(Handle handle, std::uint8_t* buffer);
/// The error of the last update, 0 for none.
[[nodiscard]] int QZHostWebSocketGetErrorCode(Handle handle);
[[nodiscard]] int QZHostWebSocketGetErrorLenght(Handle handle);
bool QZHostWebSocketGetError(Handle handle, std::uint8_t* buffer);
/// -1 while no endpoint is in use.
[[nodiscard]] int QZHostWebSocketGetConnectedUrlIndex(Handle handle);
void QZHostWebSocketSend(Handle handle, const char* text);
void QZHostWebSocketPing(Handle handle);
void QZHostWebSocketOnWillGoBackground(Handle handle);
void QZHostWebSocketOnWasOnBackground(Handle handle);
/// For every socket that connects from now on; an empty host means none.
void QZHostWebSocketSetProxy(const char* host, int port);
void QZHostWebSocketSetVerbose(bool verbose);
void QZHostWebSocketSetStandbyTimeout(Handle handle, int seconds);

} // namespace Orvane::WebSockets::Native
