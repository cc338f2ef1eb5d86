// The Vulkan renderer. The toolkit's Vulkan backend is compiled into this file so that pictures
// can share its descriptor layout and sampler (version 1.86 has no texture call of its own).
#include <SDL.h>
#include <SDL_vulkan.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <vulkan/vulkan.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Version 1.86 of the backend binds the font atlas once per frame and draws every command with
// it, whatever texture the command names, so a picture would show the atlas. Every draw the
// backend records binds its own command's texture first (`pcmd` is the backend's name for the
// command being drawn; a backend without it fails to build here rather than draw wrongly).
static void kalvor_bind_command_texture(VkCommandBuffer cmd, ImTextureID texture);
// The comma operator keeps the bind and the draw one expression, so the macro fits wherever the
// backend makes the call. A macro's own name is not expanded again inside its expansion, so the
// draw reaches the real Vulkan function.
#define vkCmdDrawIndexed(cmd, ...) \
    (kalvor_bind_command_texture((cmd), pcmd->TextureId), ::vkCmdDrawIndexed((cmd), __VA_ARGS__))
// clang-format off
#include "imgui_impl_vulkan.cpp"  // NOLINT: from the package's backend sources
// clang-format on
#undef vkCmdDrawIndexed

#include <unordered_set>

namespace {
// The descriptor sets of the pictures that exist now; anything else a command names draws with the
// font atlas rather than hand the driver a set that is gone.
std::unordered_set<VkDescriptorSet> g_picture_sets;
}  // namespace

// Looks the handle up before using it: a command naming the atlas, nothing at all or a freed
// picture is not in g_picture_sets and gets the backend's own font set. Pictures are allocated
// with the same set layout, which is why either kind can be bound as set 0 of the backend's
// pipeline layout.
static void kalvor_bind_command_texture(VkCommandBuffer cmd, ImTextureID texture) {
    ImGui_ImplVulkan_Data* bd = ImGui_ImplVulkan_GetBackendData();
    auto set = reinterpret_cast<VkDescriptorSet>(texture);
    if (!g_picture_sets.contains(set)) set = bd->DescriptorSet;
    vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_GRAPHICS, bd->PipelineLayout, 0, 1, &set, 0, nullptr);
}

#include "platform/backend.hpp"

namespace kalvor::platform {
namespace {

// The backend reports its failures through this; any failure ends the run of this renderer.
VkResult g_vk_failure = VK_SUCCESS;
// Keeps the first failure, since later ones usually follow from it. Vulkan's errors are negative;
// positive codes such as VK_SUBOPTIMAL_KHR are statuses and pass without being noted.
void note_vk_result(VkResult err) {
    if (err < 0 && g_vk_failure == VK_SUCCESS) g_vk_failure = err;
}

// Puts the numeric code behind the text: VK_ERROR_INCOMPATIBLE_DRIVER gives "no Vulkan instance
// (VkResult -9)".
std::string vk_error(const char* what, VkResult err) {
    return std::string(what) + " (VkResult " + std::to_string(err) + ")";
}

// The Vulkan objects behind one uploaded texture. It has no destructor, so copying it copies bare
// handles; exactly one container should hold them at a time, and destroy() must be called to
// release them.
struct Picture {
    VkImage image = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
};

// Owns every Vulkan object of one window, from the instance to the pictures. init must succeed
// before fonts or pictures are uploaded; then new_frame and render alternate. Frames are numbered
// as they are submitted, and those numbers decide when a freed picture's memory can go. Failures
// inside a frame collect in g_vk_failure and come back as the Error of render.
class VulkanBackend : public Backend {
public:
    // The qualified name calls this class's shutdown without virtual dispatch. After an explicit
    // shutdown it finds null handles and cleared flags, and destroys nothing twice.
    ~VulkanBackend() override { VulkanBackend::shutdown(); }

    // SDL can make a Vulkan surface only for a window created with this flag, so it is needed
    // before init.
    std::uint32_t prepare() override { return SDL_WINDOW_VULKAN; }

    // Builds everything in dependency order and returns at the first step that fails. What was
    // made up to then stays in the members, where shutdown finds it by its non-null handle or its
    // ready flag.
    Error init(SDL_Window* window) override {
        window_ = window;
        // The failure is a global that outlives the backend object, so one left by an earlier run
        // must not end this one.
        g_vk_failure = VK_SUCCESS;
        unsigned count = 0;
        // Called twice: with a null list it reports just the count, then it fills a vector of that
        // size.
        if (!SDL_Vulkan_GetInstanceExtensions(window, &count, nullptr))
            return std::string("no Vulkan surface support: ") + SDL_GetError();
        std::vector<const char*> extensions(count);
        SDL_Vulkan_GetInstanceExtensions(window, &count, extensions.data());

        VkApplicationInfo app_info{};
        app_info.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
        app_info.pApplicationName = "kalvor";
        app_info.apiVersion = VK_API_VERSION_1_0;
        VkInstanceCreateInfo ci{};
        ci.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
        ci.pApplicationInfo = &app_info;
        ci.enabledExtensionCount = count;
        ci.ppEnabledExtensionNames = extensions.data();
        if (VkResult err = vkCreateInstance(&ci, nullptr, &instance_); err != VK_SUCCESS)
            return vk_error("no Vulkan instance", err);

        std::uint32_t gpus = 0;
        vkEnumeratePhysicalDevices(instance_, &gpus, nullptr);
        if (gpus == 0) return std::string("no Vulkan device");
        std::vector<VkPhysicalDevice> devices(gpus);
        vkEnumeratePhysicalDevices(instance_, &gpus, devices.data());
        // The first device is the fallback and the first discrete GPU replaces it. With an
        // integrated GPU listed first and a discrete one second, the second is taken; with no
        // discrete one, the first stays.
        gpu_ = devices[0];
        for (VkPhysicalDevice d : devices) {
            VkPhysicalDeviceProperties p;
            vkGetPhysicalDeviceProperties(d, &p);
            if (p.deviceType == VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU) {
                gpu_ = d;
                break;
            }
        }

        // The surface comes before the queue choice, because whether a queue family can present is
        // asked for a particular surface.
        if (!SDL_Vulkan_CreateSurface(window, instance_, &surface_))
            return std::string("no Vulkan surface: ") + SDL_GetError();

        std::uint32_t families = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(gpu_, &families, nullptr);
        std::vector<VkQueueFamilyProperties> props(families);
        vkGetPhysicalDeviceQueueFamilyProperties(gpu_, &families, props.data());
        // One family has to both draw and present, since a single queue does all the work here.
        // family_ keeps UINT32_MAX when none qualifies, which the check after the loop turns into
        // an error.
        for (std::uint32_t i = 0; i < families; ++i) {
            VkBool32 present = VK_FALSE;
            vkGetPhysicalDeviceSurfaceSupportKHR(gpu_, i, surface_, &present);
            if ((props[i].queueFlags & VK_QUEUE_GRAPHICS_BIT) && present) {
                family_ = i;
                break;
            }
        }
        if (family_ == UINT32_MAX) return std::string("no Vulkan queue that draws and presents");

        const float priority = 1.0f;
        VkDeviceQueueCreateInfo qi{};
        qi.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
        qi.queueFamilyIndex = family_;
        qi.queueCount = 1;
        qi.pQueuePriorities = &priority;
        const char* device_extensions[] = {VK_KHR_SWAPCHAIN_EXTENSION_NAME};
        VkDeviceCreateInfo di{};
        di.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
        di.queueCreateInfoCount = 1;
        di.pQueueCreateInfos = &qi;
        di.enabledExtensionCount = 1;
        di.ppEnabledExtensionNames = device_extensions;
        if (VkResult err = vkCreateDevice(gpu_, &di, nullptr, &device_); err != VK_SUCCESS)
            return vk_error("no Vulkan device", err);
        vkGetDeviceQueue(device_, family_, 0, &queue_);

        // Each picture takes one set from this pool, and so does the toolkit's font atlas. When
        // the pool is exhausted, upload_texture returns 0. Retired pictures count until their set
        // is given back.
        VkDescriptorPoolSize pool_size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1024};
        VkDescriptorPoolCreateInfo pi{};
        pi.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
        // Without this flag sets could not be freed one by one, as note_finished does.
        pi.flags = VK_DESCRIPTOR_POOL_CREATE_FREE_DESCRIPTOR_SET_BIT;
        pi.maxSets = 1024;
        pi.poolSizeCount = 1;
        pi.pPoolSizes = &pool_size;
        if (VkResult err = vkCreateDescriptorPool(device_, &pi, nullptr, &pool_); err != VK_SUCCESS)
            return vk_error("no Vulkan descriptor pool", err);

        // In order of preference. They are UNORM formats, so the toolkit's colours are stored as
        // they are, without an sRGB conversion on write.
        const VkFormat formats[] = {VK_FORMAT_B8G8R8A8_UNORM, VK_FORMAT_R8G8B8A8_UNORM, VK_FORMAT_B8G8R8_UNORM,
                                    VK_FORMAT_R8G8B8_UNORM};
        wd_.Surface = surface_;
        wd_.SurfaceFormat =
            ImGui_ImplVulkanH_SelectSurfaceFormat(gpu_, surface_, formats, 4, VK_COLORSPACE_SRGB_NONLINEAR_KHR);
        // FIFO ties presenting to the display's refresh, and Vulkan requires every surface that
        // can present to support it.
        const VkPresentModeKHR modes[] = {VK_PRESENT_MODE_FIFO_KHR};
        wd_.PresentMode = ImGui_ImplVulkanH_SelectPresentMode(gpu_, surface_, modes, 1);
        int w = 0, h = 0;
        SDL_Vulkan_GetDrawableSize(window, &w, &h);
        ImGui_ImplVulkanH_CreateOrResizeWindow(instance_, gpu_, device_, &wd_, family_, nullptr, w, h, kMinImages);
        // From here the toolkit's window helper owns the swap chain and the surface, and shutdown
        // must release both through it.
        window_ready_ = true;
        if (g_vk_failure != VK_SUCCESS) return vk_error("no Vulkan swap chain", g_vk_failure);

        // The platform half is set up before the renderer half; shutdown takes them down in the
        // opposite order.
        if (!ImGui_ImplSDL2_InitForVulkan(window)) return std::string("the toolkit's SDL backend failed");
        platform_ready_ = true;
        ImGui_ImplVulkan_InitInfo init{};
        init.Instance = instance_;
        init.PhysicalDevice = gpu_;
        init.Device = device_;
        init.QueueFamily = family_;
        init.Queue = queue_;
        init.DescriptorPool = pool_;
        init.MinImageCount = kMinImages;
        init.ImageCount = wd_.ImageCount;
        // Results of the toolkit's own Vulkan calls arrive in note_vk_result through this, so
        // failure() also covers what happens inside the toolkit.
        init.CheckVkResultFn = note_vk_result;
        if (!ImGui_ImplVulkan_Init(&init, wd_.RenderPass)) return std::string("the toolkit's Vulkan backend failed");
        renderer_ready_ = true;
        // The init call can return true although a Vulkan call inside it failed, so the noted
        // result is checked as well.
        if (g_vk_failure != VK_SUCCESS) return vk_error("the toolkit's Vulkan backend failed", g_vk_failure);
        return std::nullopt;
    }

    // Records the atlas copy into a one-time command buffer. end_one_time returns after the queue
    // has gone idle, which is what allows the staging objects to be destroyed right after it.
    Error upload_fonts() override {
        VkCommandBuffer cmd = begin_one_time();
        if (cmd == VK_NULL_HANDLE) return vk_error("no Vulkan command buffer", g_vk_failure);
        ImGui_ImplVulkan_CreateFontsTexture(cmd);
        if (!end_one_time(cmd)) return vk_error("the font texture could not be made", g_vk_failure);
        ImGui_ImplVulkan_DestroyFontUploadObjects();
        return failure();
    }

    // Rebuilds an outdated swap chain before the frame starts, so that render draws to images of
    // the current size.
    void new_frame() override {
        if (rebuild_) {
            int w = 0, h = 0;
            SDL_Vulkan_GetDrawableSize(window_, &w, &h);
            // A minimised window can report a size of 0, for which no swap chain can be made.
            // rebuild_ then stays set and render skips its frames until the window has a size
            // again.
            if (w > 0 && h > 0) {
                ImGui_ImplVulkan_SetMinImageCount(kMinImages);
                ImGui_ImplVulkanH_CreateOrResizeWindow(instance_, gpu_, device_, &wd_, family_, nullptr, w, h,
                                                       kMinImages);
                wd_.FrameIndex = 0;
                rebuild_ = false;
                // The swap chain was rebuilt on an idle device: nothing is in flight.
                frame_serials_.assign(wd_.ImageCount, 0);
                // With everything submitted finished, all the retired pictures can be freed now.
                note_finished(submitted_);
            }
        }
        ImGui_ImplVulkan_NewFrame();
    }

    // Draws and presents one frame: acquire an image, wait until its previous frame is done,
    // record, submit, present. When there is nothing to draw on it returns without drawing and
    // leaves `picture` untouched; that is no error unless a failure was noted before.
    Error render(ImDrawData* data, const float clear[4], app::RgbaImage* picture) override {
        if (data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0 || rebuild_) return failure();
        // The semaphores have an index of their own, because the image index is known only once
        // the acquire, which already needs a semaphore, has returned.
        VkSemaphore acquired = wd_.FrameSemaphores[wd_.SemaphoreIndex].ImageAcquiredSemaphore;
        VkSemaphore complete = wd_.FrameSemaphores[wd_.SemaphoreIndex].RenderCompleteSemaphore;
        VkResult err =
            vkAcquireNextImageKHR(device_, wd_.Swapchain, UINT64_MAX, acquired, VK_NULL_HANDLE, &wd_.FrameIndex);
        // A resize commonly leads here. The frame is dropped without an error and the next
        // new_frame rebuilds the chain.
        if (err == VK_ERROR_OUT_OF_DATE_KHR || err == VK_SUBOPTIMAL_KHR) {
            rebuild_ = true;
            return failure();
        }
        if (err != VK_SUCCESS) return vk_error("no Vulkan image to draw on", err);
        ImGui_ImplVulkanH_Frame* fd = &wd_.Frames[wd_.FrameIndex];
        // The image's command buffer, and what it refers to, may still be in use by the frame that
        // last drew on this image. Its pool must not be reset before this fence has signalled.
        note_vk_result(vkWaitForFences(device_, 1, &fd->Fence, VK_TRUE, UINT64_MAX));
        if (frame_serials_.size() < wd_.ImageCount) frame_serials_.resize(wd_.ImageCount, 0);
        // The fence proves that this image's last frame is over. With images 0 and 1 last used by
        // frames 5 and 6, acquiring image 0 makes frame 5 complete and frees pictures whose last
        // use was 5; those of frame 6 stay.
        note_finished(frame_serials_[wd_.FrameIndex]);
        // From this reset to the submit below there must be no early return: the fence would stay
        // unsignalled, and the next wait for this image would block forever.
        note_vk_result(vkResetFences(device_, 1, &fd->Fence));
        note_vk_result(vkResetCommandPool(device_, fd->CommandPool, 0));
        VkCommandBufferBeginInfo bi{};
        bi.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        bi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        note_vk_result(vkBeginCommandBuffer(fd->CommandBuffer, &bi));
        for (int i = 0; i < 4; ++i) wd_.ClearValue.color.float32[i] = clear[i];
        VkRenderPassBeginInfo rp{};
        rp.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        rp.renderPass = wd_.RenderPass;
        rp.framebuffer = fd->Framebuffer;
        rp.renderArea.extent.width = static_cast<std::uint32_t>(wd_.Width);
        rp.renderArea.extent.height = static_cast<std::uint32_t>(wd_.Height);
        rp.clearValueCount = 1;
        rp.pClearValues = &wd_.ClearValue;
        vkCmdBeginRenderPass(fd->CommandBuffer, &rp, VK_SUBPASS_CONTENTS_INLINE);
        ImGui_ImplVulkan_RenderDrawData(data, fd->CommandBuffer);
        vkCmdEndRenderPass(fd->CommandBuffer);
        ReadBack readback;
        // Recorded after the render pass, since a copy is not allowed inside one, and before the
        // commands end, so that it belongs to the same submission and the same fence.
        if (picture != nullptr) readback = record_read_back(fd->CommandBuffer, fd->Backbuffer);
        // Only writing colour has to wait for the acquired image; earlier stages such as vertex
        // work can start before it is available.
        VkPipelineStageFlags wait_stage = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
        VkSubmitInfo si{};
        si.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
        si.waitSemaphoreCount = 1;
        si.pWaitSemaphores = &acquired;
        si.pWaitDstStageMask = &wait_stage;
        si.commandBufferCount = 1;
        si.pCommandBuffers = &fd->CommandBuffer;
        si.signalSemaphoreCount = 1;
        si.pSignalSemaphores = &complete;
        note_vk_result(vkEndCommandBuffer(fd->CommandBuffer));
        note_vk_result(vkQueueSubmit(queue_, 1, &si, fd->Fence));
        // The number is stored for the image just drawn, so that the next wait on its fence tells
        // how far the queue has got.
        frame_serials_[wd_.FrameIndex] = ++submitted_;
        if (readback.buffer != VK_NULL_HANDLE) {
            // This waits for the frame just submitted, so its number can be reported as finished
            // straight away. Without a picture asked for, the frame is left running.
            finish_read_back(fd->Fence, readback, *picture);
            note_finished(submitted_);
        }

        VkPresentInfoKHR pi{};
        pi.sType = VK_STRUCTURE_TYPE_PRESENT_INFO_KHR;
        pi.waitSemaphoreCount = 1;
        pi.pWaitSemaphores = &complete;
        pi.swapchainCount = 1;
        pi.pSwapchains = &wd_.Swapchain;
        pi.pImageIndices = &wd_.FrameIndex;
        // Presenting waits for the semaphore the submission signals, so the image is not shown
        // half drawn.
        err = vkQueuePresentKHR(queue_, &pi);
        if (err == VK_ERROR_OUT_OF_DATE_KHR || err == VK_SUBOPTIMAL_KHR)
            rebuild_ = true;
        else
            note_vk_result(err);
        // Moves on to the next pair of semaphores: with 3 images the index runs 0, 1, 2, 0.
        wd_.SemaphoreIndex = (wd_.SemaphoreIndex + 1) % wd_.ImageCount;
        return failure();
    }

    // Copies the pixels into a sampled GPU image and returns its descriptor set as the texture id,
    // or 0 after releasing whatever was made so far. `rgba` must hold width * height * 4 bytes
    // without row padding; it is not read after the return. The toolkit's backend must be running,
    // because the set layout and the sampler are taken from it.
    app::TextureId upload_texture(std::uint32_t width, std::uint32_t height, const std::uint8_t* rgba) override {
        ImGui_ImplVulkan_Data* bd = ImGui_ImplVulkan_GetBackendData();
        if (bd == nullptr || bd->DescriptorSetLayout == VK_NULL_HANDLE) return 0;
        // Widened before multiplying: 40000 x 40000 x 4 is 6.4 billion bytes, which would wrap in
        // 32 bits.
        const VkDeviceSize size = VkDeviceSize{width} * height * 4;
        Picture pic;
        VkImageCreateInfo ii{};
        ii.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
        ii.imageType = VK_IMAGE_TYPE_2D;
        ii.format = VK_FORMAT_R8G8B8A8_UNORM;
        ii.extent = {width, height, 1};
        ii.mipLevels = 1;
        ii.arrayLayers = 1;
        ii.samples = VK_SAMPLE_COUNT_1_BIT;
        ii.tiling = VK_IMAGE_TILING_OPTIMAL;
        ii.usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
        ii.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
        if (vkCreateImage(device_, &ii, nullptr, &pic.image) != VK_SUCCESS) return 0;
        VkMemoryRequirements req;
        vkGetImageMemoryRequirements(device_, pic.image, &req);
        pic.memory = allocate(req, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
        if (pic.memory == VK_NULL_HANDLE || vkBindImageMemory(device_, pic.image, pic.memory, 0) != VK_SUCCESS) {
            destroy(pic);
            return 0;
        }
        VkImageViewCreateInfo vi{};
        vi.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
        vi.image = pic.image;
        vi.viewType = VK_IMAGE_VIEW_TYPE_2D;
        vi.format = VK_FORMAT_R8G8B8A8_UNORM;
        vi.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        if (vkCreateImageView(device_, &vi, nullptr, &pic.view) != VK_SUCCESS) {
            destroy(pic);
            return 0;
        }

        // The image is in device-local memory with a tiling the CPU cannot address directly, so
        // the pixels go through a host-visible buffer first.
        VkBuffer staging = VK_NULL_HANDLE;
        VkDeviceMemory staging_memory = VK_NULL_HANDLE;
        if (!host_buffer(size, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, staging, staging_memory)) {
            destroy(pic);
            return 0;
        }
        void* mapped = nullptr;
        vkMapMemory(device_, staging_memory, 0, size, 0, &mapped);
        // The buffer's memory is host coherent, so the write needs no explicit flush.
        std::memcpy(mapped, rgba, size);
        vkUnmapMemory(device_, staging_memory);

        VkCommandBuffer cmd = begin_one_time();
        bool ok = cmd != VK_NULL_HANDLE;
        if (ok) {
            // The old layout is given as undefined because the new image has no contents worth
            // keeping; the copy fills all of it.
            barrier(cmd, pic.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                    VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_HOST_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
            // Row length and image height stay 0, which tells Vulkan that the rows are tightly
            // packed.
            VkBufferImageCopy region{};
            region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
            region.imageExtent = {width, height, 1};
            vkCmdCopyBufferToImage(cmd, staging, pic.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
            // Makes the copied pixels visible to the fragment shader and moves the image to the
            // layout that the descriptor below promises.
            barrier(cmd, pic.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL,
                    VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT,
                    VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
            // Waits for the copy, so the staging buffer can go right away, whether it worked or
            // not.
            ok = end_one_time(cmd);
        }
        vkDestroyBuffer(device_, staging, nullptr);
        vkFreeMemory(device_, staging_memory, nullptr);
        if (!ok) {
            destroy(pic);
            return 0;
        }

        // Allocated last: no step after it can fail, so no error path has to give a set back to
        // the pool.
        VkDescriptorSet set = VK_NULL_HANDLE;
        VkDescriptorSetAllocateInfo ai{};
        ai.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
        ai.descriptorPool = pool_;
        ai.descriptorSetCount = 1;
        ai.pSetLayouts = &bd->DescriptorSetLayout;
        if (vkAllocateDescriptorSets(device_, &ai, &set) != VK_SUCCESS) {
            destroy(pic);
            return 0;
        }
        // Uses the font atlas's sampler, so pictures are filtered the same way as text.
        VkDescriptorImageInfo image_info{bd->FontSampler, pic.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
        VkWriteDescriptorSet write{};
        write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        write.dstSet = set;
        write.descriptorCount = 1;
        write.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
        write.pImageInfo = &image_info;
        vkUpdateDescriptorSets(device_, 1, &write, 0, nullptr);
        // The two containers change together: pictures_ owns the objects, while g_picture_sets is
        // what the binding function can see from outside the class.
        pictures_[set] = pic;
        g_picture_sets.insert(set);
        return reinterpret_cast<app::TextureId>(set);
    }

    // Takes a picture out of use at once but delays its destruction. Commands recorded later that
    // still name it draw the font atlas, since its set has left g_picture_sets.
    void free_texture(app::TextureId texture) override {
        const auto set = reinterpret_cast<VkDescriptorSet>(texture);
        auto it = pictures_.find(set);
        // An id of 0, an unknown one or one already freed is ignored.
        if (it == pictures_.end()) return;
        g_picture_sets.erase(set);
        // Frames already submitted may still sample it: it goes once they have finished.
        retired_.push_back({set, it->second, submitted_});
        pictures_.erase(it);
        // Frees the picture immediately when no frame is in flight. With submitted_ at 8 and
        // completed_ at 8 it goes now; with completed_ at 6 it waits until frame 8 is known to be
        // done.
        note_finished(completed_);
    }

    // Releases everything in reverse order of dependency, testing each handle or flag, so it also
    // cleans up after an init that stopped halfway. The idle wait comes first because nothing may
    // be destroyed while a submitted frame uses it.
    void shutdown() override {
        if (device_ != VK_NULL_HANDLE) vkDeviceWaitIdle(device_);
        // The pictures' descriptor sets are not freed one by one here: destroying pool_ below
        // releases them.
        for (auto& [set, pic] : pictures_) destroy(pic);
        pictures_.clear();
        for (Retired& r : retired_) destroy(r.picture);
        retired_.clear();
        g_picture_sets.clear();
        if (renderer_ready_) {
            ImGui_ImplVulkan_Shutdown();
            renderer_ready_ = false;
        }
        if (platform_ready_) {
            ImGui_ImplSDL2_Shutdown();
            platform_ready_ = false;
        }
        // The window helper destroys the surface along with the swap chain, so surface_ is cleared
        // to keep the code below from destroying it again.
        if (window_ready_) {
            ImGui_ImplVulkanH_DestroyWindow(instance_, device_, &wd_, nullptr);
            window_ready_ = false;
            surface_ = VK_NULL_HANDLE;
        }
        if (one_time_pool_ != VK_NULL_HANDLE) vkDestroyCommandPool(device_, one_time_pool_, nullptr);
        one_time_pool_ = VK_NULL_HANDLE;
        if (pool_ != VK_NULL_HANDLE) vkDestroyDescriptorPool(device_, pool_, nullptr);
        pool_ = VK_NULL_HANDLE;
        if (device_ != VK_NULL_HANDLE) vkDestroyDevice(device_, nullptr);
        device_ = VK_NULL_HANDLE;
        // Reached with a live surface only when init failed between creating it and handing it to
        // the window helper. The surface belongs to the instance, so it must go first.
        if (surface_ != VK_NULL_HANDLE) vkDestroySurfaceKHR(instance_, surface_, nullptr);
        surface_ = VK_NULL_HANDLE;
        if (instance_ != VK_NULL_HANDLE) vkDestroyInstance(instance_, nullptr);
        instance_ = VK_NULL_HANDLE;
    }

private:
    static constexpr std::uint32_t kMinImages = 2;

    // The host buffer that receives a drawn frame. A null buffer means that no copy was recorded,
    // and render then skips finish_read_back.
    struct ReadBack {
        VkBuffer buffer = VK_NULL_HANDLE;
        VkDeviceMemory memory = VK_NULL_HANDLE;
    };

    // A picture no longer shown, kept until the frames submitted before it was let go have finished.
    struct Retired {
        // Kept with the picture because a set must not be freed while a submitted command buffer
        // still refers to it.
        VkDescriptorSet set = VK_NULL_HANDLE;
        Picture picture;
        std::uint64_t last_use = 0;  // the serial of the last frame that may draw it
    };

    // Every frame up to `serial` has finished (a queue's fences signal in submission order): frees
    // the pictures that only those frames used.
    void note_finished(std::uint64_t serial) {
        // Never moves backwards: an image not yet drawn on reports 0, which must not undo a higher
        // number already proven.
        completed_ = std::max(completed_, serial);
        std::erase_if(retired_, [&](Retired& r) {
            if (r.last_use > completed_) return false;
            vkFreeDescriptorSets(device_, pool_, 1, &r.set);
            destroy(r.picture);
            return true;
        });
    }

    // Turns the noted failure into an Error. The failure is not cleared here, so once noted it is
    // returned on each later call until init resets it.
    Error failure() const {
        if (g_vk_failure == VK_SUCCESS) return std::nullopt;
        return vk_error("Vulkan failed while drawing", g_vk_failure);
    }

    // Copies the drawn image into a host buffer inside the frame's own commands; the swap chain
    // image is taken from present layout and given back to it.
    ReadBack record_read_back(VkCommandBuffer cmd, VkImage image) {
        // Returns an empty ReadBack when the buffer cannot be made; the frame is still drawn and
        // presented, just without a picture.
        ReadBack rb;
        const VkDeviceSize size = VkDeviceSize(wd_.Width) * wd_.Height * 4;
        if (!host_buffer(size, VK_BUFFER_USAGE_TRANSFER_DST_BIT, rb.buffer, rb.memory)) return {};
        // The copy must wait until the colour writes are done, and it needs the image in transfer
        // layout. The barrier after the copy restores the layout that vkQueuePresentKHR expects.
        barrier(cmd, image, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT, VK_ACCESS_TRANSFER_READ_BIT,
                VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {static_cast<std::uint32_t>(wd_.Width), static_cast<std::uint32_t>(wd_.Height), 1};
        vkCmdCopyImageToBuffer(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, rb.buffer, 1, &region);
        barrier(cmd, image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR,
                VK_ACCESS_TRANSFER_READ_BIT, 0, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_BOTTOM_OF_PIPE_BIT);
        return rb;
    }

    // Waits for the frame, converts its pixels to RGBA and releases the buffer. The fence is left
    // signalled, so the next render on this image passes its own wait on it.
    void finish_read_back(VkFence fence, ReadBack rb, app::RgbaImage& picture) {
        note_vk_result(vkWaitForFences(device_, 1, &fence, VK_TRUE, UINT64_MAX));
        const auto w = static_cast<std::uint32_t>(wd_.Width), h = static_cast<std::uint32_t>(wd_.Height);
        picture.width = w;
        picture.height = h;
        // Filled with zeros first, so a failed mapping gives a black picture instead of stale
        // pixels.
        picture.pixels.assign(std::size_t{w} * h * 4, 0);
        void* mapped = nullptr;
        if (vkMapMemory(device_, rb.memory, 0, VK_WHOLE_SIZE, 0, &mapped) == VK_SUCCESS) {
            std::memcpy(picture.pixels.data(), mapped, picture.pixels.size());
            vkUnmapMemory(device_, rb.memory);
        }
        const bool bgr =
            wd_.SurfaceFormat.format == VK_FORMAT_B8G8R8A8_UNORM || wd_.SurfaceFormat.format == VK_FORMAT_B8G8R8A8_SRGB;
        // Swaps the first and third byte for BGR surfaces: stored bytes 10, 20, 30 become 30, 20,
        // 10. Alpha is forced to 255, because what blending left in the window's alpha channel
        // should not make the picture see-through.
        for (std::size_t i = 0; i < picture.pixels.size(); i += 4) {
            if (bgr) std::swap(picture.pixels[i], picture.pixels[i + 2]);
            picture.pixels[i + 3] = 255;
        }
        vkDestroyBuffer(device_, rb.buffer, nullptr);
        vkFreeMemory(device_, rb.memory, nullptr);
    }

    // Returns null both when no memory type has the wanted flags and when the allocation itself
    // fails. The toolkit's lookup reports the former as 0xFFFFFFFF.
    VkDeviceMemory allocate(const VkMemoryRequirements& req, VkMemoryPropertyFlags flags) {
        const std::uint32_t type = ImGui_ImplVulkan_MemoryType(flags, req.memoryTypeBits);
        if (type == 0xFFFFFFFF) return VK_NULL_HANDLE;
        VkMemoryAllocateInfo ai{};
        ai.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
        ai.allocationSize = req.size;
        ai.memoryTypeIndex = type;
        VkDeviceMemory memory = VK_NULL_HANDLE;
        if (vkAllocateMemory(device_, &ai, nullptr, &memory) != VK_SUCCESS) return VK_NULL_HANDLE;
        return memory;
    }

    // Makes a buffer the CPU can map, with its memory already bound. The caller gets both handles
    // and must release both; on failure everything is undone and both are null.
    bool host_buffer(VkDeviceSize size, VkBufferUsageFlags usage, VkBuffer& buffer, VkDeviceMemory& memory) {
        VkBufferCreateInfo bi{};
        bi.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
        bi.size = size;
        bi.usage = usage;
        bi.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
        if (vkCreateBuffer(device_, &bi, nullptr, &buffer) != VK_SUCCESS) return false;
        VkMemoryRequirements req;
        vkGetBufferMemoryRequirements(device_, buffer, &req);
        memory = allocate(req, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
        if (memory == VK_NULL_HANDLE || vkBindBufferMemory(device_, buffer, memory, 0) != VK_SUCCESS) {
            vkDestroyBuffer(device_, buffer, nullptr);
            if (memory != VK_NULL_HANDLE) vkFreeMemory(device_, memory, nullptr);
            buffer = VK_NULL_HANDLE;
            memory = VK_NULL_HANDLE;
            return false;
        }
        return true;
    }

    // Changes the layout of a colour image with one mip level and one layer, and orders the
    // accesses around it: work in dst_stage waits for the src_stage work before the barrier. The
    // queue family stays the same, hence the ignored indices.
    static void barrier(VkCommandBuffer cmd, VkImage image, VkImageLayout from, VkImageLayout to, VkAccessFlags src,
                        VkAccessFlags dst, VkPipelineStageFlags src_stage, VkPipelineStageFlags dst_stage) {
        VkImageMemoryBarrier b{};
        b.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
        b.oldLayout = from;
        b.newLayout = to;
        b.srcAccessMask = src;
        b.dstAccessMask = dst;
        b.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        b.image = image;
        b.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        vkCmdPipelineBarrier(cmd, src_stage, dst_stage, 0, 0, nullptr, 0, nullptr, 1, &b);
    }

    // Starts a command buffer for a single upload outside the frame's commands. Its pool is made
    // on first use and kept until shutdown. A null result means there is nothing to submit; any
    // other must be passed to end_one_time, which frees it.
    VkCommandBuffer begin_one_time() {
        if (one_time_pool_ == VK_NULL_HANDLE) {
            VkCommandPoolCreateInfo ci{};
            ci.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
            ci.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
            ci.queueFamilyIndex = family_;
            if (vkCreateCommandPool(device_, &ci, nullptr, &one_time_pool_) != VK_SUCCESS) return VK_NULL_HANDLE;
        }
        VkCommandBufferAllocateInfo ai{};
        ai.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
        ai.commandPool = one_time_pool_;
        ai.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
        ai.commandBufferCount = 1;
        VkCommandBuffer cmd = VK_NULL_HANDLE;
        if (vkAllocateCommandBuffers(device_, &ai, &cmd) != VK_SUCCESS) return VK_NULL_HANDLE;
        VkCommandBufferBeginInfo bi{};
        bi.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        bi.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
        vkBeginCommandBuffer(cmd, &bi);
        return cmd;
    }

    // Submits the commands and blocks until the whole queue is idle, frames in flight included, so
    // each upload stalls drawing for a moment. In return callers need no fence before they release
    // staging memory. The command buffer is freed on failure too.
    bool end_one_time(VkCommandBuffer cmd) {
        vkEndCommandBuffer(cmd);
        VkSubmitInfo si{};
        si.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
        si.commandBufferCount = 1;
        si.pCommandBuffers = &cmd;
        const bool ok =
            vkQueueSubmit(queue_, 1, &si, VK_NULL_HANDLE) == VK_SUCCESS && vkQueueWaitIdle(queue_) == VK_SUCCESS;
        vkFreeCommandBuffers(device_, one_time_pool_, 1, &cmd);
        return ok;
    }

    // Copes with a partly built picture by skipping null handles, and clears it so that a second
    // call does nothing. The view goes before its image, and the image before the memory bound to
    // it. The GPU must be done with all three.
    void destroy(Picture& pic) {
        if (pic.view != VK_NULL_HANDLE) vkDestroyImageView(device_, pic.view, nullptr);
        if (pic.image != VK_NULL_HANDLE) vkDestroyImage(device_, pic.image, nullptr);
        if (pic.memory != VK_NULL_HANDLE) vkFreeMemory(device_, pic.memory, nullptr);
        pic = {};
    }

    SDL_Window* window_ = nullptr;
    VkInstance instance_ = VK_NULL_HANDLE;
    VkPhysicalDevice gpu_ = VK_NULL_HANDLE;
    VkDevice device_ = VK_NULL_HANDLE;
    // UINT32_MAX means that no queue family has been chosen.
    std::uint32_t family_ = UINT32_MAX;
    VkQueue queue_ = VK_NULL_HANDLE;
    VkDescriptorPool pool_ = VK_NULL_HANDLE;
    VkCommandPool one_time_pool_ = VK_NULL_HANDLE;
    VkSurfaceKHR surface_ = VK_NULL_HANDLE;
    // The toolkit's record of the swap chain: render pass, images, and per image a command pool
    // and a fence. Its FrameIndex is the image acquired last.
    ImGui_ImplVulkanH_Window wd_;
    // These three flags record how far init got, since the toolkit's parts have no handle here
    // that shutdown could test.
    bool window_ready_ = false;
    bool platform_ready_ = false;
    bool renderer_ready_ = false;
    // Set when acquiring or presenting finds the swap chain outdated. render draws nothing while
    // it is set, and new_frame clears it after the rebuild.
    bool rebuild_ = false;
    // Pictures in use, keyed by the set that serves as their texture id. free_texture moves an
    // entry from here to retired_.
    std::map<VkDescriptorSet, Picture> pictures_;
    std::vector<Retired> retired_;
    std::uint64_t submitted_ = 0;               // frames submitted so far, numbered from 1
    std::uint64_t completed_ = 0;               // every frame up to this one has finished
    std::vector<std::uint64_t> frame_serials_;  // per swap chain image: its last frame's number
};

}  // namespace

// Makes no Vulkan call yet; the caller passes prepare's flag to the window and then calls init.
std::unique_ptr<Backend> make_vulkan_backend() { return std::make_unique<VulkanBackend>(); }

}  // namespace kalvor::platform
