#include "uninstaller/LogPlaces.h"

#include "platform/XdgPlaces.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace setup {

namespace {

fs::path Normal(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::absolute(path, ec).lexically_normal();
    if (ec)
        return {};
    std::string str = p.string();
    while (str.size() > 1 && str.back() == '/')
        str.pop_back();
    return str;
}

class CFd {
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    void Reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// Opens pathTop (a place the environment gives, links in it followed as the
// installer followed them), then each folder of rel without following links;
// leaves the last component's name in strLast.
RemoveResult OpenParent(const fs::path& pathTop, const fs::path& rel, CFd& fd,
                        std::string& strLast) {
    fd.Reset(::open(pathTop.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0)
        return errno == ENOENT ? REMOVE_GONE : REMOVE_FAILED;
    std::vector<std::string> names;
    for (const fs::path& part : rel)
        names.push_back(part.string());
    if (names.empty())
        return REMOVE_REFUSED;
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        int fdNext =
            ::openat(fd.Get(), names[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fdNext < 0)
            return errno == ENOENT                      ? REMOVE_GONE
                   : errno == ELOOP || errno == ENOTDIR ? REMOVE_REFUSED
                                                        : REMOVE_FAILED;
        fd.Reset(fdNext);
    }
    strLast = names.back();
    return REMOVE_DONE;
}

RemoveResult RemoveBelow(const fs::path& pathTop, const fs::path& rel, bool bFolder) {
    CFd fd;
    std::string strLast;
    RemoveResult nResult = OpenParent(pathTop, rel, fd, strLast);
    if (nResult != REMOVE_DONE)
        return nResult;
    struct stat st;
    if (::fstatat(fd.Get(), strLast.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? REMOVE_GONE : REMOVE_FAILED;
    if (bFolder && S_ISLNK(st.st_mode))
        return REMOVE_LINK_KEPT;
    if (bFolder != S_ISDIR(st.st_mode))
        return REMOVE_FAILED;
    if (::unlinkat(fd.Get(), strLast.c_str(), bFolder ? AT_REMOVEDIR : 0) != 0)
        return errno == ENOENT ? REMOVE_GONE : REMOVE_FAILED;
    return REMOVE_DONE;
}

} // namespace

bool IsCleanAbsolutePath(std::string_view str) {
    if (str.size() < 2 || str.front() != '/' || str.find('\0') != std::string_view::npos)
        return false;
    size_t nStart = 1;
    while (nStart <= str.size()) {
        size_t nEnd = str.find('/', nStart);
        if (nEnd == std::string_view::npos)
            nEnd = str.size();
        std::string_view part = str.substr(nStart, nEnd - nStart);
        if (part.empty() || part == "." || part == "..")
            return false;
        nStart = nEnd + 1;
    }
    return true;
}

CLogPlaces::CLogPlaces(const std::vector<fs::path>& places) {
    for (const fs::path& path : places) {
        fs::path p = path.empty() ? fs::path() : Normal(path);
        if (!p.empty() && p != "/")
            m_places.push_back(p);
    }
    fs::path pathHome = platform::XdgHome();
    m_pathHome = pathHome.empty() ? fs::path() : Normal(pathHome);
}

CLogPlaces CLogPlaces::ForInstallation(const fs::path& pathInstallFolder,
                                       const fs::path& pathRegistryRoot) {
    std::vector<fs::path> places = {pathInstallFolder, pathRegistryRoot};
    auto fnAdd = [&](const platform::CXdgPlaces& xdg) {
        for (const fs::path& p : {xdg.m_pathProgramFiles, xdg.m_pathPrograms, xdg.m_pathDesktop,
                                  xdg.m_pathSystem, xdg.m_pathMime})
            places.push_back(p);
    };
    fnAdd(platform::GetXdgPlaces(false));
    if (::geteuid() == 0)
        fnAdd(platform::GetXdgPlaces(true));
    return CLogPlaces(places);
}

bool CLogPlaces::IsInside(const fs::path& path, const fs::path& pathPlace) {
    const std::string &str = path.native(), &strPlace = pathPlace.native();
    return str.size() > strPlace.size() + 1 && str.compare(0, strPlace.size(), strPlace) == 0 &&
           str[strPlace.size()] == '/';
}

RemoveResult CLogPlaces::RemoveFile(const fs::path& path) const {
    if (!IsCleanAbsolutePath(path.native()))
        return REMOVE_REFUSED;
    // The deepest place holding it: the fewest components walked unfollowed
    // is the most a link in a place's own path is trusted.
    const fs::path* pPlace = nullptr;
    for (const fs::path& place : m_places)
        if (IsInside(path, place) && (!pPlace || place.native().size() > pPlace->native().size()))
            pPlace = &place;
    if (!pPlace)
        return REMOVE_REFUSED;
    return RemoveBelow(*pPlace, path.lexically_relative(*pPlace), false);
}

RemoveResult CLogPlaces::RemoveFolder(const fs::path& path) const {
    if (!IsCleanAbsolutePath(path.native()))
        return REMOVE_REFUSED;
    const fs::path* pPlace = nullptr;
    bool bAncestor = false;
    for (const fs::path& place : m_places) {
        if (IsInside(path, place)) {
            if (!pPlace || place.native().size() > pPlace->native().size())
                pPlace = &place;
        } else if (path == place || IsInside(place, path)) {
            bAncestor = true;
        }
    }
    if (pPlace)
        return RemoveBelow(*pPlace, path.lexically_relative(*pPlace), true);
    // A place itself, or a folder above one the install made for it (such as
    // ~/.local): only its last component is walked unfollowed.
    if (!bAncestor || path == m_pathHome || IsInside(m_pathHome, path))
        return REMOVE_REFUSED;
    return RemoveBelow(path.parent_path(), path.filename(), true);
}

} // namespace setup
