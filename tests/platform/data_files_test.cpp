// Data files created exclusively and removed when the run that owns them fails; free space.
#include "platform/data_files.h"
#include "platform/disk_space.h"

#include "temp_directory_test.h"

#include <cerrno>

namespace
{

class DataFiles : public temp_directory_test
{
};

TEST_F(DataFiles, CreatedOnlyWhenTheNameIsFree)
{
    std::string name = path("D120000Z.tm1");
    std::FILE* file = platform_create_data_file(name.c_str());
    ASSERT_NE(file, nullptr);
    std::fputs("mine", file);
    std::fclose(file);

    errno = 0;
    EXPECT_EQ(platform_create_data_file(name.c_str()), nullptr);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read_file(name), "mine"); // the other run's file is untouched
    EXPECT_EQ(platform_create_data_file(path("nofolder/x").c_str()), nullptr);
    platform_remove_owned_data_files();
    EXPECT_FALSE(file_exists(name));
}

TEST_F(DataFiles, OnlyOwnedFilesAreRemoved)
{
    std::string kept = path("kept.tmp");
    std::string owned = path("owned.tmp");
    std::string other = path("other.tmp");
    std::fclose(platform_create_data_file(kept.c_str()));
    std::fclose(platform_create_data_file(owned.c_str()));
    write_file(other, "x");
    platform_release_data_file(kept.c_str());
    platform_remove_owned_data_files();
    EXPECT_TRUE(file_exists(kept));
    EXPECT_FALSE(file_exists(owned));
    EXPECT_TRUE(file_exists(other));
}

TEST_F(DataFiles, FreeSpaceOfTheFileSystemOfAFolder)
{
    EXPECT_GT(platform_free_bytes(path("J120000Z.tmp").c_str()), 0);
    EXPECT_GT(platform_free_bytes("J120000Z.tmp"), 0); // the current folder
    EXPECT_EQ(platform_free_bytes(path("nofolder/J120000Z.tmp").c_str()), -1);
}

} // namespace
