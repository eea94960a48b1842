#include "framework/core/serialization/SystemBinaryReader.h"
#include "multiplayer/lockstep/CommandData.h"
#include "multiplayer/lockstep/LockstepMessages.h"
#include "support/Exceptions.h"
#include "tests/fixtures/framework_core/WrittenBytes.h"
#include "tests/fixtures/host/HostTest.h"
#include "tests/fixtures/multiplayer_lockstep/TestCommands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Orvane::Lockstep {
namespace {

using IO::Bytes;
using IO::WrittenBytes;
using namespace Testing;

class LockstepCommandTest : public ::Testing::HostTest {
protected:
    LockstepCommandTest() { RegisterTestCommands(factory); }

    Bytes Coded(const ILockstepCommand& command) const {
        return WrittenBytes([&](IO::IWriter& writer) { factory.Write(writer, command); });
    }
    std::shared_ptr<ILockstepCommand> Decoded(Bytes bytes) const {
        IO::SystemBinaryReader reader(std::move(bytes));
        return factory.Read(reader);
    }

    LockstepCommandFactory factory;
};

TEST_F(LockstepCommandTest, ACommandTravelsAsItsCodeAndBody) {
    EXPECT_EQ(Coded(PassCommand()), Bytes{kPassCode});
    EXPECT_EQ(Coded(MoveCommand(5)), (Bytes{kMoveCode, 5, 0, 0, 0}));
    const auto move = std::dynamic_pointer_cast<MoveCommand>(Decoded({kMoveCode, 9, 0, 0, 0}));
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->Step, 9);
}

TEST_F(LockstepCommandTest, CreateHandsOutCopiesOfThePrototype) {
    auto first = std::dynamic_pointer_cast<MoveCommand>(factory.Create(kMoveCode));
    auto second = std::dynamic_pointer_cast<MoveCommand>(factory.Create(kMoveCode));
    ASSERT_NE(first, nullptr);
    first->Step = 4;
    EXPECT_EQ(second->Step, 0);
    EXPECT_EQ(std::dynamic_pointer_cast<MoveCommand>(factory.Create(kMoveCode))->Step, 0);
    EXPECT_EQ(factory.Create(99), nullptr);
}

TEST_F(LockstepCommandTest, ADerivedKindTravelsUnderTheFirstKindItIs) {
    factory.Register<JumpCommand>(2);
    EXPECT_EQ(Coded(JumpCommand(3)).front(), kMoveCode);
    const auto back = Decoded(Coded(JumpCommand(3)));
    EXPECT_EQ(dynamic_cast<JumpCommand*>(back.get()), nullptr);
    EXPECT_EQ(dynamic_cast<MoveCommand&>(*back).Step, 3);
}

TEST_F(LockstepCommandTest, UnregisteredKindsAndCodesAreRefused) {
    LockstepCommandFactory empty;
    EXPECT_THROW(
        { static_cast<void>(WrittenBytes([&](IO::IWriter& writer) { empty.Write(writer, MoveCommand()); })); },
        Support::InvalidOperationException);
    try {
        static_cast<void>(Decoded({42}));
        FAIL();
    } catch (const Support::InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Command type '42' not registered!");
    }
}

TEST_F(LockstepCommandTest, ALogicOfAKindAppliesToItsDerivedKindsAndPassesOthersBy) {
    std::vector<std::pair<int, int>> applied;
    LockstepCommandLogic<MoveCommand> logic(
        [&](const MoveCommand& move, std::uint8_t player) { applied.emplace_back(move.Step, player); });
    logic.Apply(JumpCommand(2), 3);
    logic.Apply(PassCommand(), 1);
    EXPECT_EQ(applied, (std::vector<std::pair<int, int>>{{2, 3}}));

    const ClientCommandData record(std::make_shared<JumpCommand>(1), nullptr, 0);
    EXPECT_TRUE(record.Apply(CommandKind::Of<MoveCommand>(), logic));
    EXPECT_FALSE(record.Apply(CommandKind::Of<PassCommand>(), logic));
}

TEST_F(LockstepCommandTest, RecordsOfBothSidesShareOneForm) {
    const ClientCommandData client(std::make_shared<MoveCommand>(7), nullptr, 1);
    ServerCommandData server = client.ToServer(factory);
    EXPECT_EQ(server.Id(), client.Id());
    EXPECT_EQ(server.Command(), (Bytes{kMoveCode, 7, 0, 0, 0}));

    server.PlayerNumber = 3;
    const ClientCommandData back = server.ToClient(factory);
    EXPECT_EQ(back, client);
    EXPECT_EQ(back.PlayerNumber(), 3);
    EXPECT_EQ(dynamic_cast<const MoveCommand&>(*back.Command()).Step, 7);

    const ServerCommandData none(0x04030201u, 9, {});
    EXPECT_EQ(WrittenBytes([&](IO::IWriter& writer) { none.Serialize(writer); }), (Bytes{1, 2, 3, 4, 9, 0, 0, 0, 0}));
}

TEST_F(LockstepCommandTest, RecordsAreEqualByIdAlone) {
    const ClientCommandData move(std::make_shared<MoveCommand>(1), nullptr, 0);
    ClientCommandData copy = move;
    EXPECT_EQ(copy, move);
    EXPECT_EQ(copy.GetHashCode(), move.GetHashCode());
    EXPECT_NE(ClientCommandData(std::make_shared<MoveCommand>(1), nullptr, 0), move);
    EXPECT_TRUE(ClientCommandData::Compare(nullptr, nullptr));
    EXPECT_FALSE(ClientCommandData::Compare(&move, nullptr));
}

TEST_F(LockstepCommandTest, MessageBodies) {
    EXPECT_EQ(WrittenBytes([](IO::IWriter& writer) { ClientTurnData().Serialize(LockstepCommandFactory(), writer); }),
              Bytes{0});
    EXPECT_EQ(WrittenBytes([](IO::IWriter& writer) { ClientSetupMessage().Serialize(writer); }).size(), 12u);
    EXPECT_EQ(WrittenBytes([](IO::IWriter& writer) { AttrMessage().Serialize(writer); }), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(
        WrittenBytes([](IO::IWriter& writer) { ClientChangedConnectionStatusMessage(3, false).Serialize(writer); }),
        (Bytes{3, 0}));

    // The bodies that peers read, field by field.
    EXPECT_EQ(WrittenBytes([](IO::IWriter& writer) { EmptyTurnsMessage(3).Serialize(writer); }), Bytes{3});
    EXPECT_EQ(WrittenBytes([](IO::IWriter& writer) {
                  ClientSetupMessage(std::make_shared<LockstepConfig>(),
                                     std::make_shared<LockstepGameParams>(0x0A0B0C0Du))
                      .Serialize(writer);
              }),
              (Bytes{100, 0, 0, 0, 10, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(WrittenBytes([](IO::IWriter& writer) { PlayerReadyMessage("ab", 258, "v").Serialize(writer); }),
              (Bytes{2, 'a', 'b', 2, 1, 0, 0, 1, 'v'}));
    EXPECT_EQ(WrittenBytes([](IO::IWriter& writer) { ClientStartMessage(7, -2, {"x"}).Serialize(writer); }),
              (Bytes{7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 1, 'x'}));
    EXPECT_EQ(WrittenBytes([](IO::IWriter& writer) { AttrMessage(Attributes::AttrInt(5)).Serialize(writer); }),
              (Bytes{1, 0, 0, 0, '5'}));

    IO::SystemBinaryReader empty(Bytes{0, 0, 0, 0});
    EXPECT_FALSE(IO::Read<AttrMessage>(empty).Data);

    const ClientStartMessage start(77, -3000, {"a", "", "c"});
    IO::SystemBinaryReader reader(WrittenBytes([&](IO::IWriter& writer) { start.Serialize(writer); }));
    const auto read = IO::Read<ClientStartMessage>(reader);
    EXPECT_EQ(read.ServerTimestamp, 77);
    EXPECT_EQ(read.StartTime, -3000);
    EXPECT_EQ(read.PlayerIds, (std::vector<std::string>{"a", "", "c"}));

    const AttrMessage result(Attributes::AttrDic{{"score", 12}});
    IO::SystemBinaryReader attr(WrittenBytes([&](IO::IWriter& writer) { result.Serialize(writer); }));
    EXPECT_EQ(IO::Read<AttrMessage>(attr).Data, result.Data);
}

// A peer's lengths and counts are checked against what its message holds.
TEST_F(LockstepCommandTest, LengthsBeyondTheMessageAreRefused) {
    IO::SystemBinaryReader record(Bytes{1, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 0x7F, kMoveCode});
    EXPECT_THROW(static_cast<void>(IO::Read<ServerCommandData>(record)), Support::EndOfStreamException);

    IO::SystemBinaryReader attr(Bytes{0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_THROW(static_cast<void>(IO::Read<AttrMessage>(attr)), Support::ArgumentException);
    IO::SystemBinaryReader longAttr(Bytes{50, 0, 0, 0, '{', '}'});
    EXPECT_THROW(static_cast<void>(IO::Read<AttrMessage>(longAttr)), Support::EndOfStreamException);

    IO::SystemBinaryReader players(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_THROW(static_cast<void>(IO::Read<ClientStartMessage>(players)), Support::EndOfStreamException);
    IO::SystemBinaryReader negative(Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_TRUE(IO::Read<ClientStartMessage>(negative).PlayerIds.empty());
}

// One command that this peer cannot decode must not cost the whole turn: the turn still counts, and the commands after
// it are read from where they start.
TEST_F(LockstepCommandTest, AnUndecodableCommandStaysInItsTurnWithoutItsCommand) {
    ServerTurnData turn;
    turn.AddCommand(ServerCommandData(1, 0, {99, 1, 2, 3}));
    turn.AddCommand(ServerCommandData(2, 1, {kMoveCode, 5}));
    turn.AddCommand(ClientCommandData(std::make_shared<MoveCommand>(8), nullptr, 2).ToServer(factory));

    IO::SystemBinaryReader reader(WrittenBytes([&](IO::IWriter& writer) { turn.Serialize(writer); }));
    ClientTurnData read;
    read.Deserialize(factory, reader);
    ASSERT_EQ(read.CommandCount(), 3);
    EXPECT_TRUE(reader.Finished());
    EXPECT_EQ(read.GetCommandEnumerator()[0].Command(), nullptr);
    EXPECT_EQ(read.GetCommandEnumerator()[1].Command(), nullptr);
    EXPECT_EQ(dynamic_cast<const MoveCommand&>(*read.GetCommandEnumerator()[2].Command()).Step, 8);

    EXPECT_EQ(turn.ToClient(factory)->CommandCount(), 3);
}

TEST_F(LockstepCommandTest, AServerDoesNotReadTurns) {
    IO::SystemBinaryReader reader(Bytes{1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_THROW(static_cast<void>(IO::Read<ServerTurnData>(reader)), Support::NotSupportedException);
    EXPECT_TRUE(reader.Finished());
}

} // namespace
} // namespace Orvane::Lockstep
