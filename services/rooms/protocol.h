// The room service's wire: JSON text messages over one WebSocket per client, each an object with an
// "op". The server stamps everything it relays with "actor", the sender's number in its room, and
// relays a view's state only from the view's owner.
//
// server -> client on connect:  {"op":"master"}              connected and ready to join
// client -> server:
//   {"op":"join","room":"Room 1","maxPlayers":10,"nickname":"Ann"}  join the room, or create it
//   {"op":"nickname","nickname":"Ann"}
//   {"op":"instantiate","view":3001,"template":"AvatarBlue","position":[x,y,z],"rotation":[x,y,z,w]}
//   {"op":"state","view":3001,"state":{...}}
//   {"op":"event","code":1,"data":...}
//   {"op":"leave"}
// server -> client:
//   {"op":"joined","room":"Room 1","actor":3,"maxPlayers":10,"actors":[{"actor":1,"nickname":"Ann"}],
//    "views":[<instantiate with "actor", and "state" when its owner has sent one>]}
//   {"op":"joinFailed","room":"Room 1","reason":"full" | "in a room" | "bad request"}
//   {"op":"actorJoined","actor":4,"nickname":"Bob"}    {"op":"actorLeft","actor":4}
//   {"op":"nickname","actor":4,"nickname":"Bob"}
//   {"op":"instantiate",...,"actor":4}  {"op":"state",...,"actor":4}  {"op":"event",...,"actor":4}
//   {"op":"left"}                                       the room was left; still connected
//   {"op":"error","reason":"..."}                       a message was refused and changed nothing
// A client numbers its own views actor * 1000 + n, n from 1 to 999; the server refuses an id outside
// the sender's range or one in use. A room is removed when its last actor leaves; a dropped
// connection leaves its room, and the others see its views go with "actorLeft".
#pragma once

namespace rooms {

inline constexpr const char* kRoomsPath = "/rooms";
inline constexpr int kViewsPerActor = 1000;
inline constexpr int kMaxPlayersLimit = 255;
inline constexpr size_t kMaxNameBytes = 64;

}  // namespace rooms
