#include "faults/StoreProgress.h"
#include "storage/StorageFixture.h"

#include "engine/services/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace store_faults;

// The number of random mutations: a few hundred by default, STORE_FAULT_MUTATIONS for a long run.
int mutationCount()
{
    char const* text = std::getenv("STORE_FAULT_MUTATIONS");
    return text ? std::max(1, std::atoi(text)) : 300;
}

// One save is on disk (the file and its last good copy); each case damages the files, starts the
// program again and looks at what it loaded: the save itself, or each field at its saved or its
// initial value. Then the store must work again: a save made from there loads back whole.
class StoreDamageTest : public StorageFixture {
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        setLangJapanese(false);
        m_initial = initial();
        m_saved = generation(5);
        apply(restart(), m_saved);
        CSettings::sharedSettings()->Save();
        m_file = engine::FileUtils::shared().getStringFromFile(m_storePath);
        ASSERT_FALSE(m_file.empty());
        ASSERT_EQ(engine::FileUtils::shared().getStringFromFile(m_storePath + ".last-good"), m_file);
    }

    // Puts the saved files back and takes away whatever a case left beside them.
    void restore()
    {
        for (char const* suffix : { "", ".last-good", ".damaged" })
            fs::remove_all(m_storePath + suffix);
        writeBytes(m_storePath, m_file);
        writeBytes(m_storePath + ".last-good", m_file);
    }

    static void writeBytes(std::string const& path, std::string const& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    enum class Resave { No, Yes };

    // Damages, restarts and checks; true when the save came back whole.
    bool expectRecovers(std::string const& name, std::function<void()> const& damage, Resave resave = Resave::Yes)
    {
        restore();
        damage();
        // A load that blocks or never ends stops the test here instead of hanging the suite.
        ::alarm(60);
        Progress loaded = capture(restart());
        ::alarm(0);
        std::string wrong = mixOfSavedAndInitial(loaded, m_saved, m_initial);
        EXPECT_EQ(wrong, "") << name << ": " << describe(loaded);
        if (resave == Resave::Yes) {
            Progress next = generation(6);
            apply(*CSettings::sharedSettings(), next);
            CSettings::sharedSettings()->Save();
            EXPECT_EQ(capture(restart()), next) << name << ": the store does not work again";
        }
        return loaded == m_saved;
    }

    Progress m_initial;
    Progress m_saved;
    std::string m_file;
};

TEST_F(StoreDamageTest, SpecialFilesInThePlaceOfTheStoreLoadTheLastGoodSave)
{
    std::string const path = m_storePath;
    std::string const valid = m_file;
    struct Case {
        char const* name;
        std::function<void()> damage;
    };
    Case const cases[] = {
        { "directory", [&] { fs::remove(path), fs::create_directories(fs::path(path) / "inside"); } },
        { "fifo", [&] { fs::remove(path), ::mkfifo(path.c_str(), 0600); } },
        { "link to /dev/zero", [&] { fs::remove(path), fs::create_symlink("/dev/zero", path); } },
        { "dangling link", [&] { fs::remove(path), fs::create_symlink(path + ".nowhere", path); } },
        { "empty", [&] { writeBytes(path, ""); } },
        { "huge", [&] { writeBytes(path, valid + std::string(5u << 20, ' ')); } },
        { "huge sparse", [&] { fs::resize_file(path, 256u << 20); } },
        { "not XML", [&] { writeBytes(path, "this is not a store\n"); } },
        { "NUL bytes", [&] { writeBytes(path, std::string(valid.size(), '\0')); } },
        { "another document", [&] { writeBytes(path, "<?xml version=\"1.0\"?><plist><dict/></plist>"); } },
        { "deep nesting", [&] { writeBytes(path, std::string(100000, '<')); } },
        { "store missing", [&] { fs::remove(path); } },
    };
    int whole = 0;
    for (Case const& c : cases) {
        if (expectRecovers(c.name, c.damage))
            ++whole;
        else
            ADD_FAILURE() << c.name << ": the last good save did not load";
    }
    std::printf("%zu special files at the store's path: the last good save loaded %d times\n", std::size(cases), whole);

    // With the copy gone too, the store reads as empty: a fresh start, the damaged file kept aside.
    expectRecovers("both unreadable", [&] {
        writeBytes(path, "garbage");
        fs::remove(path + ".last-good");
    }, Resave::No);
    EXPECT_EQ(capture(*CSettings::sharedSettings()), m_initial);
    EXPECT_EQ(engine::FileUtils::shared().getStringFromFile(path + ".damaged"), "garbage");
}

TEST_F(StoreDamageTest, TruncationsAndBitFlipsLoadTheLastGoodSave)
{
    std::string const valid = m_file;
    // Every tenth length, and one flipped bit in every seventh byte (all bytes in a long run).
    size_t const flipStep = std::getenv("STORE_FAULT_MUTATIONS") ? 1 : 7;
    int cases = 0;
    int whole = 0;
    for (size_t length = 0; length < valid.size(); length += 10, ++cases)
        whole += expectRecovers("truncated to " + std::to_string(length),
            [&] { writeBytes(m_storePath, valid.substr(0, length)); }, Resave::No);
    for (size_t at = 0; at < valid.size(); at += flipStep, ++cases) {
        std::string flipped = valid;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
        whole += expectRecovers("bit " + std::to_string(at % 8) + " of byte " + std::to_string(at) + " flipped",
            [&] { writeBytes(m_storePath, flipped); }, Resave::No);
    }
    std::printf("%d truncations and bit flips of a %zu-byte store: the last good save loaded %d times\n", cases,
        valid.size(), whole);
    EXPECT_EQ(whole, cases);
}

TEST_F(StoreDamageTest, RandomMutationsLoadTheSaveOrFieldsAtSavedOrInitialValues)
{
    unsigned seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto below = [&](size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random); };

    // A few changes of one of several kinds; short files stay at least a byte long.
    auto mutate = [&](std::string bytes) {
        for (size_t change = 0, changes = 1 + below(3); change < changes; ++change) {
            size_t at = below(bytes.size() + 1);
            size_t length = std::min(bytes.size() - std::min(at, bytes.size()), 1 + below(64));
            switch (below(7)) {
            case 0: // flipped bits
                if (at < bytes.size())
                    bytes[at] = static_cast<char>(bytes[at] ^ (1 << below(8)));
                break;
            case 1: // a random byte, often a NUL
                if (at < bytes.size())
                    bytes[at] = below(2) ? '\0' : static_cast<char>(below(256));
                break;
            case 2:
                bytes.erase(at, length);
                break;
            case 3:
                bytes.insert(at, std::string(1 + below(16), static_cast<char>(below(256))));
                break;
            case 4: // a piece repeated
                bytes.insert(at, bytes.substr(at, length));
                break;
            case 5:
                bytes.resize(at);
                break;
            default: // digits changed, where the values are
                for (size_t index = at; index < at + length; ++index)
                    if (bytes[index] >= '0' && bytes[index] <= '9')
                        bytes[index] = static_cast<char>('0' + below(10));
            }
        }
        return bytes;
    };

    int const mutations = mutationCount();
    int whole = 0;
    int bothDamaged = 0;
    for (int mutation = 0; mutation < mutations; ++mutation) {
        // One case in four damages the last good copy as well.
        bool copyToo = below(4) == 0;
        std::string file = mutate(m_file);
        std::string copy = copyToo ? mutate(m_file) : m_file;
        // A file whose checksum attribute was cut out reads as one written before checksums, field by
        // field, so it too may load as fields rather than as the whole last save.
        bothDamaged += copyToo || file.find("crc32=\"") == std::string::npos;
        whole += expectRecovers("mutation " + std::to_string(mutation), [&] {
            writeBytes(m_storePath, file);
            writeBytes(m_storePath + ".last-good", copy);
        }, mutation % 10 == 0 ? Resave::Yes : Resave::No);
    }
    std::printf("%d random mutations (%d of them of the copy too or of the checksum): the last good save loaded %d times, "
                "the rest as saved or initial fields\n",
        mutations, bothDamaged, whole);
    EXPECT_GE(whole, mutations - bothDamaged);
}

}
