/*
 * Empties the session's request queues into SessionRequests, with post_queue wrapping each queued
 * value in its message type. The order of the calls in post_frame_requests is the order of
 * sending.
 */
#include "client/screen/frame/requests.hpp"

#include <utility>

#include "client/screen/frame/sketch_requests.hpp"

namespace dm::client {
namespace {

namespace cm = protocol::client_message;

template <class Message, class Queue>
void post_queue(SessionRequests& requests, Queue& queue) {
  // The queue is moved out whole; the clear is needed because a moved-from container may still
  // hold something, which would be sent again next time.
  Queue taken = std::move(queue);
  queue.clear();
  for (auto& value : taken) (void)requests.send(Message{std::move(value)});
}

}  // namespace

void post_frame_requests(SessionState& state, SessionRequests& requests, FrameRequests frame) {
  for (cm::Say& say : frame.said) (void)requests.send(std::move(say));
  post_queue<cm::DoItem>(requests, state.item_actions.to_send);
  post_queue<cm::Market>(requests, state.market_requests);
  post_queue<cm::Social>(requests, state.conversations.requests);
  post_queue<cm::Moderation>(requests, state.moderation.orders);
  post_queue<cm::BookEdit>(requests, state.town_book.actions);
  if (state.town_book.book) post_queue<cm::BookEdit>(requests, state.town_book.book->actions);
  for (protocol::RoundOrder& order : take_map_requests(state)) (void)requests.send(cm::RoundSwitch{std::move(order)});
  post_queue<cm::AskQuest>(requests, state.quest_asks);
  if (state.sheet_wanted) {
    // Lowered before sending, so one wish for the sheet sends one request.
    state.sheet_wanted = false;
    (void)requests.send(cm::AskSheet{});
  }
  for (protocol::ClientMessage& message : frame.built) (void)requests.send(std::move(message));
}

}  // namespace dm::client
