// The least a process does before it could show level 1: SDL's software renderer on a
// 720 x 1280 surface, made as the game's headless platform makes it, and one PNG of the
// generated content decoded into RGBA pixels with SDL_image, as any SDL program that shows
// a picture would. The start-up benchmark times this whole process as the floor under the
// game's own start.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IMAGE.png\n", argv[0]);
        return 2;
    }
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no software renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* decoded = IMG_Load(argv[1]);
    SDL_Surface* pixels = decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!pixels) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    std::printf("%s: %d x %d\n", argv[1], pixels->w, pixels->h);
    SDL_FreeSurface(pixels);
    SDL_FreeSurface(decoded);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    SDL_Quit();
    return 0;
}
