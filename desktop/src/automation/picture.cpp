/*
 * Converts between RGBA pixels and PNG files with libpng's simplified API. Writing encodes the
 * whole picture in memory and then hands the bytes over to replace the file. Reading loads the
 * file under a size cap, checks the dimensions against a pixel limit and only then allocates and
 * decodes; read_png turns the decoder's problem codes into messages.
 */
#include "automation/picture.hpp"

#include <png.h>

#include "app/files.hpp"

namespace kalvor {

namespace {

// A PNG file this program reads is a frame or a screenshot: tens of megabytes at the most.
constexpr std::size_t kMaxPngFile = std::size_t{256} << 20;

}  // namespace

Result<std::monostate> write_png(const std::filesystem::path& path, const RgbaImage& image) {
    if (!image.complete()) return Failure{"the picture has no pixels"};
    return write_png(path, image.width, image.height, image.rgba.data());
}

Result<std::monostate> write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                                 const std::uint8_t* rgba) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    // Four one-byte components per pixel: a width of 1920 gives a stride of 7680.
    const auto stride = static_cast<png_int_32>(width * 4);
    png_alloc_size_t size = 0;
    // With no buffer, this call only reports the size needed; the second call does the writing.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgba, stride, nullptr)) {
        std::string message = png.message;
        png_image_free(&png);
        return Failure{message};
    }
    std::string bytes(size, '\0');
    const bool encoded = png_image_write_to_memory(&png, bytes.data(), &size, 0, rgba, stride, nullptr);
    std::string message = encoded ? std::string() : std::string(png.message);
    png_image_free(&png);
    // A failed encoding returns before replace_file, so an existing file at the path is left
    // untouched.
    if (!encoded) return Failure{message};
    bytes.resize(size);
    return app::replace_file(path, bytes);
}

DecodedPng decode_png(std::string_view bytes, std::uint64_t max_pixel_bytes) {
    DecodedPng out;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        out.problem = DecodedPng::Problem::Unreadable;
        out.message = png.message;
        png_image_free(&png);
        return out;
    }
    if (png.width == 0 || png.height == 0) {
        out.problem = DecodedPng::Problem::Empty;
        png_image_free(&png);
        return out;
    }
    // A small file can promise gigabytes: the size is checked before the pixels are allocated.
    const std::uint64_t pixel_bytes = std::uint64_t{png.width} * png.height * 4;
    // The product is formed in 64 bits. For 40000 by 40000 pixels it is 6400000000, refused under
    // read_png's limit of 2147483648; in 32 bits it would wrap to 2105032704 and pass.
    if (pixel_bytes > max_pixel_bytes) {
        out.problem = DecodedPng::Problem::TooLarge;
        png_image_free(&png);
        return out;
    }
    // Set after the header is read, because libpng fills in the file's own format there; this asks
    // for conversion to RGBA.
    png.format = PNG_FORMAT_RGBA;
    out.image.width = png.width;
    out.image.height = png.height;
    out.image.rgba.resize(static_cast<std::size_t>(pixel_bytes));
    if (!png_image_finish_read(&png, nullptr, out.image.rgba.data(), 0, nullptr)) {
        out.problem = DecodedPng::Problem::Unreadable;
        out.message = png.message;
        png_image_free(&png);
        // Partly decoded pixels are discarded, so a failure never hands back a half-filled
        // picture.
        out.image = RgbaImage{};
    }
    return out;
}

Result<RgbaImage> read_png(const std::filesystem::path& path) {
    auto bytes = app::read_file(path, {kMaxPngFile});
    if (!bytes) return Failure{bytes.error().message};
    DecodedPng png = decode_png(*bytes, std::uint64_t{1} << 31);
    switch (png.problem) {
        case DecodedPng::Problem::None: return std::move(png.image);
        case DecodedPng::Problem::Unreadable: return Failure{png.message};
        case DecodedPng::Problem::Empty: return Failure{"the picture is empty"};
        case DecodedPng::Problem::TooLarge: return Failure{"the picture is too large"};
    }
    return Failure{"the picture could not be read"};
}

// Returns the file's bytes undecoded, under the same size cap as read_png; nothing here checks
// that they are a PNG.
Result<std::string> read_png_file(const std::filesystem::path& path) { return app::read_file(path, {kMaxPngFile}); }

}  // namespace kalvor
