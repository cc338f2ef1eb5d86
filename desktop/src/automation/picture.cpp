#include "automation/picture.hpp"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kalvor {

Result<std::monostate> write_png(const std::filesystem::path& path, const RgbaImage& image) {
    if (!image.complete()) return Failure{"the picture has no pixels"};
    return write_png(path, image.width, image.height, image.rgba.data());
}

Result<std::monostate> write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                 const std::uint8_t* rgba) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return Failure{std::strerror(errno)};
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) {
        const int e = errno;
        ::close(fd);
        return Failure{std::strerror(e)};
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    const bool written = png_image_write_to_stdio(&png, file, 0, rgba, static_cast<png_int_32>(width * 4), nullptr);
    std::string message = written ? std::string() : std::string(png.message);
    png_image_free(&png);
    if (std::fclose(file) != 0 && written) message = std::strerror(errno);
    if (!message.empty()) return Failure{message};
    return std::monostate{};
}

Result<RgbaImage> read_png(const std::filesystem::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        std::string message = png.message;
        png_image_free(&png);
        return Failure{message};
    }
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image;
    image.width = png.width;
    image.height = png.height;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        return Failure{message};
    }
    return image;
}

}  // namespace kalvor
