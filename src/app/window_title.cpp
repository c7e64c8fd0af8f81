/*
 * Joins the parts as they come, the port in decimal.
 */
#include "app/window_title.h"

std::string window_title(const std::string& host, int port, const std::string& contact) {
    return "Tressil MUD - " + host + ":" + std::to_string(port) + " - " + contact;
}
