// The MS-NRBF library: read a stream into a Graph, build or inspect graphs, write them as .NET's
// BinaryFormatter does, and dump them as JSON for debugging.
//
// Building (a class of a user library, a struct member, a dictionary):
//   nrbf::Graph g;
//   const auto lib = g.AddLibrary("Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
//   const nrbf::TypeRef i32 = nrbf::TypeRef::Primitive(nrbf::PrimitiveType::Int32);
//   const uint32_t vec = g.AddLayout("Game.Vec", lib, {{"x", i32}, {"y", i32}});
//   const nrbf::NodeId key = g.AddClass(vec, /*value_type=*/true);  // a struct: written inline
//   g.Set(key, 0, nrbf::Value::Int32(3));
//   g.Set(key, 1, nrbf::Value::Int32(4));
//   const nrbf::KeyValue entries[] = {{nrbf::Value::Object(key), nrbf::Value::Single(2.5f)}};
//   const nrbf::NodeId dict = nrbf::AddDictionary(
//       g, {g.ClassType("Game.Vec", lib), nrbf::TypeRef::Primitive(nrbf::PrimitiveType::Single)},
//       entries);
//   g.set_root(dict);
//   nrbf::Result<std::vector<uint8_t>> bytes = nrbf::Write(g);
//
// Reading:
//   nrbf::Result<nrbf::Graph> read = nrbf::Read(bytes.value());
//   if (!read) { /* read.error() says what and at which offset */ }
//   auto d = nrbf::ReadDictionary(read.value(), read->root());
//   nrbf::MemberFinder x("x");  // caches the member index for all keys of one class
//   for (const nrbf::KeyValue& e : d->entries) x.Find(read.value(), e.key.node)->AsInt32();
#pragma once

#include "platform/nrbf/datetime.h"
#include "platform/nrbf/dictionary.h"
#include "platform/nrbf/graph.h"
#include "platform/nrbf/json.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/types.h"
#include "platform/nrbf/writer.h"
