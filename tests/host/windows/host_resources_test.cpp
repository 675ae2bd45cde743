// The resources read back from the built zelvanor.exe through Windows' own functions.
#include "host_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

using namespace zelvanor::testing;

namespace {

#pragma pack(push, 2)
// One entry of an icon group resource, laid out as Windows stores it. With 2-byte packing it takes
// 14 bytes, not the 16 that default alignment would pad it to. Its id names the RT_ICON resource
// holding the image.
struct IconGroupEntry
{
    BYTE width;
    BYTE height;
    BYTE colorCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    WORD id;
};
// Three WORDs followed by the entries; sizeof is 6 + 14 = 20, the least a group with one entry can
// hold.
struct IconGroup
{
    WORD reserved;
    WORD type;
    WORD count;
    IconGroupEntry entries[1];
};
#pragma pack(pop)

std::wstring hostProgram()
{
    return joinPath(binFolder(), L"zelvanor.exe");
}

class HostResources : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Maps the file only to read its resources, without running any of its code.
        m_image = LoadLibraryExW(hostProgram().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(m_image, nullptr);
    }
    void TearDown() override
    {
        if (m_image)
            FreeLibrary(m_image);
    }

    std::string_view resource(const wchar_t *type, const wchar_t *name) const
    {
        HRSRC found = FindResourceW(m_image, name, type);
        // A missing resource gives an empty view, which the size checks in the tests turn into a
        // failed assertion.
        if (!found)
            return {};
        HGLOBAL loaded = LoadResource(m_image, found);
        // The view points into the mapped image and stays valid until TearDown frees it.
        return {static_cast<const char *>(LockResource(loaded)), SizeofResource(m_image, found)};
    }

    HMODULE m_image = nullptr;
};

// Reads four bytes at the offset as a big-endian number, as PNG stores its integers; bytes 00 00
// 00 30 give 48.
DWORD bigEndian(std::string_view bytes, std::size_t at)
{
    const auto byte = [&](std::size_t k) {
        return DWORD(static_cast<unsigned char>(bytes[at + k]));
    };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

} // namespace

TEST_F(HostResources, IconGroup101HoldsOne48By48ImageOf32BitsStoredAsPng)
{
    const std::string_view group = resource(RT_GROUP_ICON, MAKEINTRESOURCEW(101));
    ASSERT_GE(group.size(), sizeof(IconGroup));
    IconGroup header;
    // Copied out instead of cast, since the resource bytes need not be aligned for the struct.
    std::memcpy(&header, group.data(), sizeof(header));
    // Type 1 marks an icon group; 2 would mark a cursor group.
    EXPECT_EQ(header.type, 1);
    ASSERT_EQ(header.count, 1);
    EXPECT_EQ(header.entries[0].width, 48);
    EXPECT_EQ(header.entries[0].height, 48);
    EXPECT_EQ(header.entries[0].bitCount, 32);

    const std::string_view image = resource(RT_ICON, MAKEINTRESOURCEW(header.entries[0].id));
    // 33 bytes cover the 8-byte signature and a whole IHDR chunk: 4 bytes of length, 4 of type, 13
    // of data and 4 of check sum.
    ASSERT_GT(image.size(), 33u);
    EXPECT_EQ(image.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
    // The first chunk's type follows its 4-byte length at offset 8; width and height are its first
    // two data fields.
    EXPECT_EQ(image.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian(image, 16), 48u);
    EXPECT_EQ(bigEndian(image, 20), 48u);
    EXPECT_EQ(image[24], 8); // bits per channel
    EXPECT_EQ(image[25], 6); // red, green, blue and alpha: 32 bits a pixel
}

TEST_F(HostResources, ManifestRunsAsInvokerPerMonitorV2OnWindows10And11)
{
    const std::string manifest(resource(RT_MANIFEST, MAKEINTRESOURCEW(1)));
    ASSERT_FALSE(manifest.empty());
    EXPECT_NE(manifest.find(R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)"),
              std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2</dpiAwareness>"), std::string::npos);
    const std::string os = R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)";
    EXPECT_NE(manifest.find(os), std::string::npos);
    // The first and last match coincide only when the tag appears once.
    EXPECT_EQ(manifest.find("<supportedOS"), manifest.rfind("<supportedOS")) << "one entry only";
}

TEST(HostVersion, NumbersAndEveryStringOfTheTable)
{
    const std::wstring program = hostProgram();
    DWORD handle = 0;
    // Zero means the file carries no version resource.
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, data.data()));

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    // The root query "\\" gives the fixed part of the version resource.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // High word major, low word minor: 0x0001 and 0x0000 make 1.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u); // 1.0
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00030004u); // .3.4
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00030004u);
    EXPECT_EQ(fixed->dwFileOS, DWORD(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

    WORD *translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void **>(&translation), &length));
    // Four bytes hold exactly one language and code page pair.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 1252);

    const std::map<std::wstring, std::wstring> expected = {
        {L"CompanyName", ZELVANOR_EXPECTED_COMPANY_NAME},
        {L"FileDescription", L"zelvanor"},
        {L"FileVersion", L"1.0.3+4"},
        {L"InternalName", L"zelvanor"},
        {L"LegalCopyright", ZELVANOR_EXPECTED_LEGAL_COPYRIGHT},
        {L"OriginalFilename", L"zelvanor.exe"},
        {L"ProductName", L"zelvanor"},
        {L"ProductVersion", L"1.0.3+4"},
    };
    for (const auto &[name, value] : expected) {
        wchar_t *text = nullptr;
        // The table name is the translation pair in hex: 0409, then 04e4, which is 1252.
        const std::wstring query = L"\\StringFileInfo\\040904e4\\" + name;
        ASSERT_TRUE(
            VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void **>(&text), &length));
        // Each string is compared whole; a missing one already fails the assertion above.
        EXPECT_EQ(std::wstring(text), value);
    }
}
