/*
 * Checks that a damaged settings store gives back its last good save, and that a store which
 * cannot be read is left alone. Four of the six tests go through expectRecovers, which puts two
 * intact files back, lets the case damage them, restarts the settings and compares what loaded
 * with the saved and the initial fields. The intact bytes come from one real save made in SetUp.
 * The other two tests are about read errors, where nothing may be written: one injects errors
 * through a hook, the other runs a child process that has no right to read the files.
 */
#include "faults/StoreChild.h"
#include "faults/StoreProgress.h"
#include "storage/StorageFixture.h"

#include "engine/services/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <pwd.h>
#include <random>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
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
        // restore() writes these bytes to both places, so store and copy have to be equal here for
        // a restored pair to match what a real save leaves.
        m_file = engine::FileUtils::shared().getStringFromFile(m_storePath);
        ASSERT_FALSE(m_file.empty());
        ASSERT_EQ(engine::FileUtils::shared().getStringFromFile(m_storePath + ".last-good"), m_file);
    }

    // Puts the saved files back and takes away whatever a case left beside them.
    void restore()
    {
        // Removed rather than overwritten: writing through a link would reach its target, opening
        // a fifo with no reader would block, and a folder cannot be opened for writing. remove_all
        // also takes a folder with something in it, and removes a link without following it.
        for (char const* suffix : { "", ".last-good", ".damaged" })
            fs::remove_all(m_storePath + suffix);
        writeBytes(m_storePath, m_file);
        writeBytes(m_storePath + ".last-good", m_file);
    }

    static void writeBytes(std::string const& path, std::string const& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // Every file of the store in its folder, with its bytes: what must not change.
    static std::map<std::string, std::string> storeFiles(fs::path const& folder)
    {
        std::map<std::string, std::string> files;
        for (auto const& entry : fs::directory_iterator(folder)) {
            std::string name = entry.path().filename().string();
            // The prefix takes in the store, .last-good, .damaged and whatever else is named after
            // the store, so comparing two of these maps shows a file added or lost as well as one
            // changed.
            if (name.starts_with("UserDefault.xml"))
                files[name] = engine::FileUtils::shared().getStringFromFile(entry.path().string());
        }
        return files;
    }

    // With No the case ends at the load, which leaves the loaded settings and the files for the
    // caller to look at.
    enum class Resave { No, Yes };

    // Damages, restarts and checks; true when the save came back whole.
    bool expectRecovers(std::string const& name, std::function<void()> const& damage, Resave resave = Resave::Yes)
    {
        // A case has two results. A field at neither its saved nor its initial value fails here; a
        // mix of saved and initial fields passes here but returns false, and the caller decides
        // whether that is a failure.
        restore();
        damage();
        // A load that blocks or never ends stops the test here instead of hanging the suite.
        ::alarm(60);
        Progress loaded = capture(restart());
        ::alarm(0);
        std::string wrong = mixOfSavedAndInitial(loaded, m_saved, m_initial);
        EXPECT_EQ(wrong, "") << name << ": " << describe(loaded);
        if (resave == Resave::Yes) {
            // Saves over whatever the load left and restarts, so the files have to work for
            // writing and for the next load.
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
    // The path is removed first where something other than a plain file takes its place, as mkfifo
    // and create_symlink fail on one that exists. /dev/zero never ends, and a fifo with no writer
    // blocks whoever opens it to read. The sparse file keeps the store's bytes and goes on in
    // zeros up to 256 MiB without taking that much disk.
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
    // The copy is intact in each of these cases, so anything but the whole save is a failure, even
    // a mix that expectRecovers lets pass.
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
    // No restart here: these are the settings that the case itself loaded, still in place because
    // it made no save.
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
    // The bit moves with the byte: at a step of 7, bytes 0, 7, 14 and 21 have bits 0, 7, 6 and 5
    // flipped, so all eight bits get their turn.
    for (size_t at = 0; at < valid.size(); at += flipStep, ++cases) {
        std::string flipped = valid;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
        whole += expectRecovers("bit " + std::to_string(at % 8) + " of byte " + std::to_string(at) + " flipped",
            [&] { writeBytes(m_storePath, flipped); }, Resave::No);
    }
    std::printf("%d truncations and bit flips of a %zu-byte store: the last good save loaded %d times\n", cases,
        valid.size(), whole);
    // The copy is never touched in this test, so every case has to come back whole.
    EXPECT_EQ(whole, cases);
}

TEST_F(StoreDamageTest, RandomMutationsLoadTheSaveOrFieldsAtSavedOrInitialValues)
{
    // Each run draws a new seed. The trace puts it into a failure message, and with that number
    // set here the same mutations come again.
    unsigned seed = std::random_device {}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Gives 0 to bound - 1. A bound of 0 would wrap round, so each call has to pass at least 1.
    auto below = [&](size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random); };

    // A few changes of one of several kinds; short files stay at least a byte long.
    auto mutate = [&](std::string bytes) {
        for (size_t change = 0, changes = 1 + below(3); change < changes; ++change) {
            // One past the last byte is allowed, and the + 1 keeps the bound above 0 once an
            // earlier change has emptied the text. At the end an insertion appends, an erasure
            // takes nothing, and the kinds that change a single byte do nothing.
            size_t at = below(bytes.size() + 1);
            // 1 to 64 bytes, but never past the end: at 90 of 100 bytes it is at most 10, and at
            // the end it is 0. The loop over digits below relies on this for its index.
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
    int copiesDamaged = 0;
    for (int mutation = 0; mutation < mutations; ++mutation) {
        // One case in four damages the last good copy as well.
        bool copyToo = below(4) == 0;
        std::string file = mutate(m_file);
        // The copy gets draws of its own and starts from the intact bytes, not from the damaged
        // store.
        std::string copy = copyToo ? mutate(m_file) : m_file;
        // A file whose checksum attribute was cut out is damaged like any other, as its copy has one.
        copiesDamaged += copyToo;
        // Every tenth mutation also checks that a new save works.
        whole += expectRecovers("mutation " + std::to_string(mutation), [&] {
            writeBytes(m_storePath, file);
            writeBytes(m_storePath + ".last-good", copy);
        }, mutation % 10 == 0 ? Resave::Yes : Resave::No);
    }
    std::printf("%d random mutations (%d of them of the copy too): the last good save loaded %d times, "
                "the rest as saved or initial fields\n",
        mutations, copiesDamaged, whole);
    // With the copy intact the save must come back; with both damaged a mix of fields is enough.
    // If 75 of 300 mutations hit the copy too, at least 225 must load whole.
    EXPECT_GE(whole, mutations - copiesDamaged);
}

TEST_F(StoreDamageTest, ReadErrorsAreNeverTakenForDamage)
{
    std::string const lastGood = m_storePath + ".last-good";
    struct Place {
        char const* name;
        bool storeFails;
        bool copyFails;
        bool storeDamaged;
    };
    // The second row damages the store's bytes so that the load turns to the copy and meets the
    // error there. When both fail, the store's own error is the one reported.
    Place const places[] = {
        { "the store", true, false, false },
        { "the copy behind a damaged store", false, true, true },
        { "both", true, true, false },
    };
    int const errors[] = { EACCES, EPERM, EIO, EMFILE, ENFILE, ENOMEM };
    for (Place const& place : places) {
        for (int error : errors) {
            std::string const name = std::string(place.name) + ", " + std::strerror(error);
            restore();
            if (place.storeDamaged)
                writeBytes(m_storePath, "damaged");
            // Taken after the damage and before the load, so a store moved aside, rewritten or
            // replaced from its copy shows as a difference.
            auto const before = storeFiles(tempDir());

            relaunch();
            // The hook has to be in place before the path is set, as the load report is read right
            // after that. It returns an errno value to make a read fail and 0 to let it through.
            store().setReadFaultHook([&](std::string const& path) {
                return (path == m_storePath && place.storeFails) || (path == lastGood && place.copyFails) ? error : 0;
            });
            store().setXMLFilePath(m_storePath);
            engine::UserDefault::LoadReport const& report = store().loadReport();
            EXPECT_TRUE(report.unreadable()) << name;
            EXPECT_EQ(report.message(), "cannot read " + (place.storeFails ? m_storePath : lastGood) + ": " + std::strerror(error))
                << name;
            // Neither the first-start save of the load nor a later one writes anything.
            CSettings& settings = *CSettings::sharedSettings();
            settings.Load();
            apply(settings, generation(6));
            settings.Save();
            EXPECT_FALSE(store().flush()) << name;
            EXPECT_EQ(storeFiles(tempDir()), before) << name;

            // Once the files read again, the save is there.
            EXPECT_EQ(capture(restart()), m_saved) << name;
        }
    }
}

namespace {

// A user id that no account has, or 0 when there is none free.
uid_t freeUserId()
{
    // Tries 61000 to 61999. getpwuid gives null for an id without an account; 0 is root's own id
    // and so can stand for none found.
    for (uid_t uid = 61000; uid < 62000; ++uid) {
        if (!::getpwuid(uid))
            return uid;
    }
    return 0;
}

}

TEST_F(StoreDamageTest, AStoreOfAnotherUserIsNotTakenForDamage)
{
    // The player's folder holds a store and a copy that belong to someone else (root, mode 600);
    // the game runs as the player. Without root the player's own files are made unreadable instead.
    fs::path const top = fs::temp_directory_path() / ("store-owner-" + std::to_string(::getpid()));
    fs::path const folder = top / "data";
    fs::remove_all(top);
    fs::create_directories(folder);
    // A destructor does the cleaning because the skips and failed assertions below return early.
    // Errors go into a code that is not looked at, since a destructor must not throw.
    struct RemovedAtTheEnd {
        fs::path top;
        fs::path folder;
        ~RemovedAtTheEnd()
        {
            std::error_code error;
            fs::permissions(folder / "UserDefault.xml", fs::perms::owner_read | fs::perms::owner_write, error);
            fs::permissions(folder / "UserDefault.xml.last-good", fs::perms::owner_read | fs::perms::owner_write, error);
            fs::remove_all(top, error);
        }
    } removed { top, folder };
    // Another user has to pass through this folder to reach the data folder inside it.
    fs::permissions(top, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    std::string const storePath = (folder / "UserDefault.xml").string();
    writeBytes(storePath, m_file);
    writeBytes(storePath + ".last-good", m_file);

    std::vector<std::string> launcher;
    // Root may read a file whatever its mode, so the child has to run under another id. The files
    // stay root's while their folder goes to the player: the child may create, rename and delete
    // there, so it is not the folder's rights that keep the files in place.
    if (::geteuid() == 0) {
        uid_t const player = freeUserId();
        if (player == 0 || ::access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "running as root without setpriv or a free user id";
        std::string const id = std::to_string(player);
        launcher = { "/usr/bin/setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups" };
        ASSERT_EQ(::chown(folder.c_str(), player, player), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chmod(storePath.c_str(), 0600), 0);
        ASSERT_EQ(::chmod((storePath + ".last-good").c_str(), 0600), 0);
    } else {
        // Mode 0 shuts out the owner as well, as long as that is not root.
        ASSERT_EQ(::chmod(storePath.c_str(), 0), 0);
        ASSERT_EQ(::chmod((storePath + ".last-good").c_str(), 0), 0);
    }

    Child game({ "report", folder.string() }, launcher);
    ASSERT_TRUE(game.running());
    int status = 0;
    std::vector<std::string> lines = game.waitAndDrain(status);
    // No output through setpriv is taken as setpriv having failed, not as an answer of the store.
    if (!launcher.empty() && lines.empty())
        GTEST_SKIP() << "setpriv could not run the store as another user (status " << status << ")";
    ASSERT_EQ(lines.size(), 2u) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(lines[0], "unreadable: cannot read " + storePath + ": Permission denied");
    EXPECT_EQ(lines[1], "flush failed: not saved: cannot read " + storePath + ": Permission denied");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);

    // The files are as they were, and nothing was moved aside or left beside them.
    ASSERT_EQ(::chmod(storePath.c_str(), 0600), 0);
    ASSERT_EQ(::chmod((storePath + ".last-good").c_str(), 0600), 0);
    std::map<std::string, std::string> const expected { { "UserDefault.xml", m_file }, { "UserDefault.xml.last-good", m_file } };
    EXPECT_EQ(storeFiles(folder), expected);
    // storeFiles sees only names that begin with the store's. This lists every name, so a
    // temporary file called something else shows too.
    std::set<std::string> names;
    for (auto const& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string> { "UserDefault.xml", "UserDefault.xml.last-good" }));
}

TEST_F(StoreDamageTest, ADamagedChecksumAttributeLoadsTheLastGoodSave)
{
    std::string const valid = m_file;
    size_t const attributeAt = valid.find(" crc32=\"");
    ASSERT_NE(attributeAt, std::string::npos);
    // The space, the name, the equals sign and the opening quote are 8 characters; with 8 digits
    // and the closing quote the attribute is 17 long, which the check of its last character
    // confirms.
    size_t const digitsAt = attributeAt + 8;
    std::string const digits = valid.substr(digitsAt, 8);
    std::string const attribute = valid.substr(attributeAt, 17);
    ASSERT_EQ(attribute.back(), '"');
    auto withAttribute = [&](std::string const& text, std::string const& replacement) {
        // Works on a copy. The attribute must still be in the text, or replace() throws on the
        // position that find gives.
        return std::string(text).replace(text.find(attribute), attribute.size(), replacement);
    };

    // What becomes of the checksum attribute: removed, renamed, a digit changed, its value reshaped.
    std::vector<std::pair<std::string, std::string>> attributes { { "removed", "" } };
    for (char const* name : { "crc31", "crc33", "CRC32", "Crc32", "crc", "crc32x", "xcrc32", "crc_32", "crc-32", "checksum",
             "x:crc32", "crc32.", "rc32", "c32" })
        attributes.push_back({ std::string("renamed to ") + name, std::string(" ") + name + "=\"" + digits + "\"" });
    char const hex[] = "0123456789ABCDEF";
    for (size_t at = 0; at < digits.size(); ++at) {
        size_t const digit = std::string_view(hex).find(digits[at]);
        for (size_t step : { 1, 8 }) {
            std::string changed = digits;
            // Steps of 1 and 8 round the 16 digits never end on the same digit: 9 becomes A or 1.
            // Adding 8 turns over just the digit's highest bit.
            changed[at] = hex[(digit + step) % 16];
            attributes.push_back({ "digit " + std::to_string(at) + " changed to " + changed[at], " crc32=\"" + changed + "\"" });
        }
    }
    std::string lower = digits;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (auto const& [name, value] : std::initializer_list<std::pair<char const*, std::string>> {
             { "lower case", lower }, { "empty", "" }, { "seven digits", digits.substr(1) }, { "nine digits", digits + "0" },
             { "with 0x", "0x" + digits }, { "with a space before", " " + digits }, { "with a space after", digits + " " },
             { "as a decimal number", std::to_string(std::stoul(digits, nullptr, 16)) } })
        attributes.push_back({ name, " crc32=\"" + value + "\"" });
    // Moved off the root, onto its first entry.
    std::string moved = withAttribute(valid, "");
    // Six characters lead past the bracket and the word entry. The attribute brings its own
    // leading space, and the space already there parts it from the key.
    moved.insert(moved.find("<entry ") + 6, attribute);

    // What else the same damage did to the entries, which a file without its checksum would hide.
    auto changedAt = [](std::string& text, size_t at) { text[at] = text[at] == '1' ? '2' : '1'; };
    // Applies `change` to the text from each n-th entry's start (the first too), last first.
    auto everyEntry = [](std::string text, size_t n, auto const& change) {
        // The starts are collected first and worked through from the last, so a change that
        // shortens the text leaves the earlier positions right. With n = 5, entries 0, 5, 10 and
        // so on are changed.
        std::vector<size_t> starts;
        for (size_t at = text.find("<entry "); at != std::string::npos; at = text.find("<entry ", at + 1))
            starts.push_back(at);
        for (size_t index = starts.size(); index-- > 0;)
            if (index % n == 0)
                change(text, starts[index]);
        return text;
    };
    // For an entry at 0 with the key a, the closing quote stands at 13 and the bracket at 14, so
    // the value begins at 15.
    auto valueOf = [](std::string const& text, size_t entry) { return text.find("\">", entry) + 2; };
    auto lineOf = [](std::string const& text, size_t entry) {
        // Gives the start and length of the whole line with its newline. With no newline before
        // the entry, rfind gives npos, and npos + 1 is 0, the start of the text.
        size_t start = text.rfind('\n', entry) + 1;
        return std::pair { start, text.find('\n', entry) + 1 - start };
    };
    std::vector<std::pair<std::string, std::function<std::string(std::string)>>> const contents {
        { "entries intact", [](std::string text) { return text; } },
        { "a value changed", [&](std::string text) {
             changedAt(text, valueOf(text, text.find("<entry ")));
             return text;
         } },
        { "every value changed", [&](std::string text) {
             return everyEntry(text, 1, [&](std::string& t, size_t entry) { changedAt(t, valueOf(t, entry)); });
         } },
        { "every key changed", [&](std::string text) {
             // The key begins 12 characters into the entry, so 13 is its second character; this
             // needs keys of at least two characters.
             return everyEntry(text, 1, [&](std::string& t, size_t entry) { changedAt(t, entry + 13); });
         } },
        { "every fifth entry lost", [&](std::string text) {
             return everyEntry(text, 5, [&](std::string& t, size_t entry) {
                 auto [start, length] = lineOf(t, entry);
                 t.erase(start, length);
             });
         } },
        { "every entry lost", [&](std::string text) {
             return everyEntry(text, 1, [&](std::string& t, size_t entry) {
                 auto [start, length] = lineOf(t, entry);
                 t.erase(start, length);
             });
         } },
        { "an entry added", [&](std::string text) {
             return text.insert(lineOf(text, text.find("<entry ")).first, "    <entry key=\"_X_\">1</entry>\n");
         } },
        { "every second value emptied", [&](std::string text) {
             return everyEntry(text, 2, [&](std::string& t, size_t entry) {
                 size_t value = valueOf(t, entry);
                 // Erases up to the end tag, so the entry stays with an empty value.
                 t.erase(value, t.find('<', value) - value);
             });
         } },
    };

    int cases = 0;
    int whole = 0;
    for (auto const& [contentName, damageEntries] : contents) {
        std::vector<std::pair<std::string, std::string>> files;
        for (auto const& [attributeName, replacement] : attributes)
            files.push_back({ attributeName, withAttribute(damageEntries(valid), replacement) });
        // The attribute has already moved in this text, so the entries are damaged with it in
        // place. This makes 40 files for each of the eight contents, 320 at most.
        files.push_back({ "moved onto an entry", damageEntries(moved) });
        for (auto const& [attributeName, file] : files) {
            std::string const name = "checksum " + attributeName + ", " + contentName;
            // Checksum digits without a letter are the same in lower case, which with the entries
            // intact gives back the valid file: no damage, so no case.
            if (file == valid)
                continue;
            std::string const& damaged = file;
            bool const back = expectRecovers(name, [&] { writeBytes(m_storePath, damaged); }, cases % 25 == 0 ? Resave::Yes : Resave::No);
            EXPECT_TRUE(back) << name << ": fields were lost";
            whole += back;
            ++cases;
        }
    }
    std::printf("%d damaged checksum attributes: the last good save loaded %d times\n", cases, whole);
}

}
